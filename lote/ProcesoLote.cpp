#include "ProcesoLote.h"

#include "TandasLote.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

namespace {

// What the diagnostics say of a source not read as plain UTF-8.
std::string_view NotaCodificacion(LecturaFuente lectura)
{
    switch (lectura) {
    case LecturaFuente::Windows1252Hallada:
        return "no está en UTF-8: se leyó como Windows-1252 (--codificacion nombra otra)";
    case LecturaFuente::Mezclada:
        return "tiene bytes que no son UTF-8: se leyeron como caracteres de Windows-1252 (--codificacion nombra "
               "la del archivo entero)";
    case LecturaFuente::Sustituida:
        return "tiene bytes que no son UTF-8: se leyeron como «\xEF\xBF\xBD»";
    case LecturaFuente::Utf8:
    case LecturaFuente::Utf16:
    case LecturaFuente::Windows1252:
        break;
    }
    return {};
}

}  // namespace

ProcesoLote::ProcesoLote(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos)
    : opciones_(Opciones), salida_(Salida), diagnosticos_(Diagnosticos)
{
    if (opciones_.MarcaUtf8) {
        Salida.Agregar(kMarcaUtf8);
    }
    // A table's header comes with its first source.
    if (!opciones_.Tabla.Cabecera) {
        EscritorResultados(Salida, Opciones.Formato, Opciones.Separadores).Cabecera();
    }
}

ProcesoLote::Cabecera ProcesoLote::LeerCabecera(LectorLineas& Lector, std::string_view Nombre, bool Interactiva)
{
    Linea linea;
    OpcionesTabla tabla = opciones_.Tabla;
    bool primera = true;
    while (Lector.Siguiente(linea)) {
        const std::size_t primero = linea.Texto.find_first_not_of(" \t");
        if (primero == std::string_view::npos || linea.Texto[primero] == '#') {
            continue;
        }
        // A spreadsheet's "sep=;" before the header names its delimiter,
        // unless the user named one.
        if (const std::optional<char> declarado = primera ? SeparadorDeclarado(linea.Texto) : std::nullopt) {
            primera = false;
            if (*declarado != '\t' && *declarado != ';' && *declarado != ',') {
                errorFuente_ = true;
                Diagnostico(diagnosticos_, Nombre, linea.Numero,
                            "«" + CampoCitado(linea.Texto) +
                                "» declara un separador que no se admite (tabulador, «;» o «,»); se salta el archivo");
                return Cabecera::Rechazada;
            }
            tabla.Separador = tabla.Separador ? tabla.Separador : declarado;
            continue;
        }
        const auto rechazar = [&](std::string_view mensaje) {
            errorFuente_ = true;
            Diagnostico(diagnosticos_, Nombre, linea.Numero, mensaje);
            return Cabecera::Rechazada;
        };
        if (linea.DemasiadoLarga) {
            return rechazar("la cabecera es demasiado larga (más de " + std::to_string(opciones_.LongitudMaxima) +
                            " bytes)");
        }
        auto disposicion = std::make_shared<DisposicionTabla>();
        std::string mensaje;
        const bool dispuesta = DisponerTabla(linea.Texto, tabla, opciones_.Entrada, *disposicion, mensaje);
        // Every later table has the columns of the first, whose rows went
        // out under the first header.
        if (opciones_.Disposicion) {
            if (!dispuesta || !disposicion->Igual(*opciones_.Disposicion)) {
                return rechazar("la cabecera no es la del primer archivo («" +
                                CampoCitado(opciones_.Disposicion->Cabecera) + "»); se salta el archivo");
            }
            return Cabecera::Leida;
        }
        if (!dispuesta) {
            return rechazar(mensaje + "; se salta el archivo");
        }
        // The first: its layout serves the whole run, and the output's
        // header is the input's with the result columns after it (at once,
        // for whoever types the rows).
        EscritorResultados(salida_, opciones_.Formato, opciones_.Separadores)
            .CabeceraTabla(disposicion->Cabecera,
                           NombresResultado(*disposicion, opciones_.Formato == FormatoSalida::Csv),
                           disposicion->Separador);
        if (Interactiva) {
            salida_.Vaciar();
        }
        opciones_.Disposicion = std::move(disposicion);
        return Cabecera::Leida;
    }
    return Cabecera::Ninguna;
}

ProcesoLote::~ProcesoLote() = default;

void ProcesoLote::ProcesarEnOrden(LectorLineas& Lector, std::string_view Nombre, CuentasLote& Cuentas,
                                  bool Interactiva)
{
    TrabajoLineas trabajo(opciones_, salida_, diagnosticos_);
    try {
        if (!Interactiva) {
            trabajo.ProcesarLector(Lector, Nombre);
        } else {
            Linea linea;
            while (Lector.Siguiente(linea)) {
                trabajo.Procesar(linea, Nombre);
                // Whoever types the line waits for its answer, wherever the
                // output goes.
                salida_.Vaciar();
                diagnosticos_.Vaciar();
            }
        }
    } catch (const ErrorLectura&) {
        Cuentas += trabajo.Cuentas;
        throw;
    }
    Cuentas += trabajo.Cuentas;
}

void ProcesoLote::ProcesarFuente(FuenteBytes& Fuente, std::string_view Nombre)
{
    FuenteUtf8 texto(Fuente, opciones_.CodificacionEntrada);
    LectorLineas lector(texto, opciones_.LongitudMaxima, opciones_.TamanoBloque);
    CuentasLote cuentas;
    try {
        const Cabecera cabecera = opciones_.Tabla.Cabecera ? LeerCabecera(lector, Nombre, Fuente.Interactiva())
                                                           : Cabecera::Leida;
        if (cabecera == Cabecera::Rechazada) {
            return;
        }
        if (cabecera == Cabecera::Leida && opciones_.Disposicion) {
            // A quoted field of a row may go on past its line end.
            lector.UnirRegistros([separador = opciones_.Disposicion->Separador,
                                  campos = std::vector<CampoFila>()](std::string_view fila) mutable {
                return FinDeRegistro(fila, separador, campos);
            });
        }
        if (cabecera == Cabecera::Ninguna) {
            // Nothing of the source is left to read: the reports below.
        } else if (opciones_.Hilos > 1 && !Fuente.Interactiva()) {
            if (!tandas_) {
                tandas_ = std::make_unique<TandasLote>(opciones_);
            }
            tandas_->Procesar(lector, Nombre, salida_, diagnosticos_, cuentas);
        } else {
            ProcesarEnOrden(lector, Nombre, cuentas, Fuente.Interactiva());
        }
    } catch (const ErrorLectura& error) {
        cuentas_ += cuentas;
        errorFuente_ = true;
        Diagnostico(diagnosticos_, Nombre, 0, std::string("error de lectura: ") + error.what());
        return;
    }
    cuentas_ += cuentas;
    if (const std::string_view nota = NotaCodificacion(texto.Lectura()); !nota.empty()) {
        Diagnostico(diagnosticos_, Nombre, 0, nota);
    }
    if (texto.BytesLeidos() == 0) {
        Diagnostico(diagnosticos_, Nombre, 0, "está vacío");
    } else if (cuentas.LineasConPunto == 0) {
        Diagnostico(diagnosticos_, Nombre, 0, "no contiene ningún punto");
    }
}

void ProcesoLote::FuenteIlegible(std::string_view Nombre, std::string_view Motivo)
{
    errorFuente_ = true;
    Diagnostico(diagnosticos_, Nombre, 0, Motivo);
}

int ProcesoLote::EstadoSalida() const
{
    if (errorFuente_) {
        return kSalidaErrorUsoOArchivo;
    }
    return cuentas_.Rechazados > 0 ? kSalidaPuntosRechazados : kSalidaTodoTransformado;
}

}  // namespace kestrova
