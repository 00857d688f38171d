#include "OpcionesFormas.h"

#include "ColumnasLote.h"

#include <array>

namespace kestrova {

namespace {

std::string Citado(std::string_view texto)
{
    return "\xC2\xAB" + std::string(texto) + "\xC2\xBB";
}

bool LeerColumnas(std::string_view lista, OpcionesTabla& tabla, std::string& mensaje)
{
    tabla.Columnas.clear();
    while (!lista.empty()) {
        const std::size_t coma = lista.find(',');
        const std::string_view par = lista.substr(0, coma);
        lista = coma == std::string_view::npos ? std::string_view() : lista.substr(coma + 1);
        const std::size_t igual = par.find('=');
        if (igual == std::string_view::npos || igual == 0 || igual + 1 == par.size()) {
            mensaje = "--columnas espera CLAVE=NOMBRE separados por comas, como id=Punto,lat=Latitud,lon=Longitud: " +
                      Citado(par);
            return false;
        }
        tabla.Columnas.emplace_back(par.substr(0, igual), par.substr(igual + 1));
    }
    if (tabla.Columnas.empty()) {
        mensaje = "--columnas espera CLAVE=NOMBRE separados por comas, como id=Punto,lat=Latitud,lon=Longitud";
        return false;
    }
    return true;
}

}  // namespace

ResultadoOpcion LeerOpcionFormas(std::string_view Argumento, const char* Siguiente, OpcionesLote& Opciones,
                                 bool& UsaSiguiente, std::string& Mensaje)
{
    UsaSiguiente = false;
    // The option's name and its value, after "=" or in the next argument.
    std::string_view nombre = Argumento;
    std::optional<std::string_view> valor;
    if (const std::size_t igual = Argumento.find('='); igual != std::string_view::npos) {
        nombre = Argumento.substr(0, igual);
        valor = Argumento.substr(igual + 1);
    }
    if (nombre == "--cabecera" || nombre == "--coma-decimal" || nombre == "--bom") {
        if (valor) {
            Mensaje = "la opción " + std::string(nombre) + " no lleva valor";
            return ResultadoOpcion::Error;
        }
        if (nombre == "--cabecera") {
            Opciones.Tabla.Cabecera = true;
        } else if (nombre == "--bom") {
            Opciones.MarcaUtf8 = true;
        } else {
            Opciones.Entrada.Separador = SeparadorDecimal::Coma;
        }
        return ResultadoOpcion::Tomada;
    }
    struct ConValor {
        std::string_view Nombre;
        std::string_view Valores;  // for the message; the forms' from their table
    };
    static constexpr std::array<ConValor, 7> kConValor{{
        {"--entrada", ""},
        {"--orden", "norte-este o este-norte"},
        {"--huso", "18 o 19"},
        {"--huso-entrada", "18 o 19"},
        {"--codificacion", "utf-8 o windows-1252 (cp1252, latin-1)"},
        {"--separador", "tab, «;» o «,»"},
        {"--columnas", "CLAVE=NOMBRE,..."},
    }};
    const ConValor* opcion = nullptr;
    for (const ConValor& candidata : kConValor) {
        if (nombre == candidata.Nombre) {
            opcion = &candidata;
        }
    }
    if (opcion == nullptr) {
        return ResultadoOpcion::Ajena;
    }
    const std::string valores = nombre == "--entrada" ? NombresFormas() : std::string(opcion->Valores);
    if (!valor) {
        if (Siguiente == nullptr) {
            Mensaje = std::string(nombre) + " necesita un valor: " + valores;
            return ResultadoOpcion::Error;
        }
        valor = Siguiente;
        UsaSiguiente = true;
    }
    const std::string_view v = *valor;
    const auto desconocido = [&] {
        Mensaje = "valor desconocido de " + std::string(nombre) + ": " + Citado(v) + "; use " + valores;
        return ResultadoOpcion::Error;
    };
    if (nombre == "--entrada") {
        const std::optional<FormaEntrada> forma = FormaDeNombre(v);
        if (!forma) {
            return desconocido();
        }
        Opciones.Entrada.Forma = *forma;
    } else if (nombre == "--orden") {
        if (v != "norte-este" && v != "este-norte") {
            return desconocido();
        }
        Opciones.Entrada.EsteNorte = v == "este-norte";
    } else if (nombre == "--huso" || nombre == "--huso-entrada") {
        if (v != "18" && v != "19") {
            return desconocido();
        }
        (nombre == "--huso" ? Opciones.Huso : Opciones.Tabla.HusoEntrada) = static_cast<std::int16_t>(v == "18" ? 18 : 19);
    } else if (nombre == "--codificacion") {
        const std::optional<Codificacion> codificacion = CodificacionDeNombre(v);
        if (!codificacion) {
            return desconocido();
        }
        Opciones.CodificacionEntrada = *codificacion;
    } else if (nombre == "--separador") {
        if (v == "tab" || v == "tabulador" || v == "\t") {
            Opciones.Tabla.Separador = '\t';
        } else if (v == ";" || v == ",") {
            Opciones.Tabla.Separador = v[0];
        } else {
            return desconocido();
        }
    } else if (!LeerColumnas(v, Opciones.Tabla, Mensaje)) {
        return ResultadoOpcion::Error;
    }
    return ResultadoOpcion::Tomada;
}

bool ComprobarOpcionesFormas(const OpcionesLote& Opciones, std::string& Mensaje)
{
    const OpcionesTabla& tabla = Opciones.Tabla;
    if (!tabla.Cabecera && (tabla.Separador || !tabla.Columnas.empty() || tabla.HusoEntrada)) {
        Mensaje = std::string(tabla.Separador ? "--separador" : tabla.HusoEntrada ? "--huso-entrada" : "--columnas") +
                  " es para tablas con cabecera: use también --cabecera";
        return false;
    }
    if (tabla.HusoEntrada && Opciones.Entrada.Forma != FormaEntrada::Utm) {
        Mensaje = "--huso-entrada es para coordenadas UTM: use también --entrada utm";
        return false;
    }
    if (Opciones.Entrada.EsteNorte && Opciones.Entrada.Forma != FormaEntrada::Utm) {
        Mensaje = "--orden es para coordenadas UTM: use también --entrada utm";
        return false;
    }
    if (Opciones.Entrada.Separador == SeparadorDecimal::Coma && tabla.Separador == ',') {
        Mensaje = "--coma-decimal necesita columnas separadas por otro carácter que «,» (tab o «;»)";
        return false;
    }
    for (std::size_t i = 0; i < tabla.Columnas.size(); ++i) {
        const std::string& clave = tabla.Columnas[i].first;
        if (!ClaveDeForma(clave, Opciones.Entrada.Forma)) {
            const DatosForma& forma = DatosDeForma(Opciones.Entrada.Forma);
            Mensaje = "clave desconocida en --columnas: " + Citado(clave) + "; con --entrada " +
                      std::string(forma.Nombre) + " las claves son " + std::string(forma.Claves);
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (tabla.Columnas[j].first == clave) {
                Mensaje = "--columnas nombra dos veces la clave " + Citado(clave);
                return false;
            }
        }
    }
    return true;
}

}  // namespace kestrova
