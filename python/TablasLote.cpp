#include "TablasLote.h"

#include "ColumnasLote.h"

#include <string_view>

namespace py = pybind11;
using namespace pybind11::literals;

namespace kestrova {

namespace {

py::tuple Nombres(const ColumnaEntrada& Columna)
{
    py::list nombres;
    for (const std::string_view nombre : Columna.Nombres) {
        if (!nombre.empty()) {
            nombres.append(py::str(nombre.data(), nombre.size()));
        }
    }
    return py::tuple(nombres);
}

py::str Texto(std::string_view texto)
{
    return {texto.data(), texto.size()};
}

std::string_view NombreTipo(TipoColumna Tipo)
{
    switch (Tipo) {
    case TipoColumna::Real: return "real";
    case TipoColumna::Entero: return "entero";
    case TipoColumna::Texto: break;
    }
    return "texto";
}

}  // namespace

void RegistrarTablasLote(py::module_& Modulo)
{
    // The forms of --entrada, the default first, with the keys of
    // --columnas that each reads.
    py::list formas;
    for (const DatosForma& forma : kFormasEntrada) {
        py::list claves;
        for (const std::string_view clave : {kColumnaIdentificador.Clave, kColumnaLatitud.Clave, kColumnaLongitud.Clave,
                                             kColumnaZona.Clave, kColumnaNorte.Clave, kColumnaEste.Clave}) {
            if (ClaveDeForma(clave, forma.Forma)) {
                claves.append(Texto(clave));
            }
        }
        for (const ColumnaEntrada& parte : kColumnasPartes) {
            if (ClaveDeForma(parte.Clave, forma.Forma)) {
                claves.append(Texto(parte.Clave));
            }
        }
        formas.append(py::dict("nombre"_a = Texto(forma.Nombre), "claves"_a = py::tuple(claves)));
    }
    Modulo.attr("FORMAS_LOTE") = py::tuple(formas);

    // Each key of --columnas and the usual names of its column.
    py::dict columnas;
    for (const ColumnaEntrada* columna : kColumnasNombradas) {
        columnas[Texto(columna->Clave)] = Nombres(*columna);
    }
    for (const ColumnaEntrada& parte : kColumnasPartes) {
        columnas[Texto(parte.Clave)] = Nombres(parte);
    }
    Modulo.attr("COLUMNAS_ENTRADA_LOTE") = columnas;

    // The result columns after a table's, in order: name, type of the CSV
    // cell ("real", "entero", "texto"), and whether CSV and the window's
    // texts have it.
    py::list resultado;
    for (const ColumnaResultado& columna : kColumnasResultado) {
        resultado.append(py::dict("nombre"_a = Texto(columna.Nombre), "tipo"_a = Texto(NombreTipo(columna.Tipo)),
                                  "csv"_a = columna.EnCsv, "ventana"_a = columna.EnVentana));
    }
    Modulo.attr("COLUMNAS_RESULTADO_LOTE") = py::tuple(resultado);
    Modulo.attr("COLUMNA_IDENTIFICADOR_LOTE") = Texto(kColumnaIdentificadorCsv);
    // The key of --columnas of a point's identifier, which every form reads.
    Modulo.attr("CLAVE_IDENTIFICADOR_LOTE") = Texto(kColumnaIdentificador.Clave);
}

}  // namespace kestrova
