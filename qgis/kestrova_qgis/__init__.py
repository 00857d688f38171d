"""Kestrova en QGIS: un proveedor de Processing con sus algoritmos."""


def classFactory(iface):  # noqa: N802 (the name QGIS calls)
    from .complemento import ComplementoKestrova

    return ComplementoKestrova(iface)
