#include "TablaLote.h"

#include "ColumnasLote.h"
#include "NombresApartados.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace kestrova {

namespace {

// A header name compared without case, accents or blanks around it.
std::string Normal(std::string_view nombre)
{
    std::string normal;
    for (std::size_t i = 0; i < nombre.size(); ++i) {
        const char c = nombre[i];
        if (c >= 'A' && c <= 'Z') {
            normal += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // The accented letters of Spanish in UTF-8: C3 and one byte.
        if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < nombre.size()) {
            static constexpr std::string_view kConAcento = "\xA1\x81\xA9\x89\xAD\x8D\xB3\x93\xBA\x9A\xBC\x9C\xB1\x91";
            static constexpr std::string_view kSinAcento = "aaeeiioouuuunn";
            const std::size_t k = kConAcento.find(nombre[i + 1]);
            if (k != std::string_view::npos) {
                normal += kSinAcento[k];
                ++i;
                continue;
            }
        }
        normal += c;
    }
    const std::size_t inicio = normal.find_first_not_of(" \t");
    const std::size_t fin = normal.find_last_not_of(" \t");
    return inicio == std::string::npos ? std::string() : normal.substr(inicio, fin - inicio + 1);
}

std::string Citado(std::string_view texto)
{
    return "\xC2\xAB" + CampoCitado(texto) + "\xC2\xBB";
}

// The index of the column for `clave`: the one the user named, or one of the
// usual names.
bool BuscarColumna(const ColumnaEntrada& clave, bool necesaria, const OpcionesTabla& opciones,
                   const std::vector<std::string>& nombres, std::optional<std::size_t>& indice, std::string& mensaje)
{
    indice.reset();
    for (const auto& [cual, nombre] : opciones.Columnas) {
        if (cual != clave.Clave) {
            continue;
        }
        for (std::size_t i = 0; i < nombres.size() && !indice; ++i) {
            if (nombres[i] == nombre) {
                indice = i;
            }
        }
        for (std::size_t i = 0; i < nombres.size() && !indice; ++i) {
            if (Normal(nombres[i]) == Normal(nombre)) {
                indice = i;
            }
        }
        if (!indice) {
            mensaje = "la cabecera no tiene la columna " + Citado(nombre);
            return false;
        }
        return true;
    }
    // By the first of the usual names that the header has; a coordinate
    // found in more than one column is not guessed.
    std::vector<std::size_t> candidatas;
    for (const std::string_view usual : clave.Nombres) {
        for (std::size_t i = 0; i < nombres.size() && !usual.empty(); ++i) {
            if (Normal(nombres[i]) == usual) {
                indice = indice ? indice : i;
                candidatas.push_back(i);
            }
        }
    }
    if (candidatas.size() > 1 && clave.Clave != kColumnaIdentificador.Clave) {
        std::sort(candidatas.begin(), candidatas.end());
        std::string nombradas;
        for (std::size_t k = 0; k < candidatas.size(); ++k) {
            nombradas += k == 0 ? "" : k + 1 == candidatas.size() ? " y " : ", ";
            nombradas += Citado(nombres[candidatas[k]]);
        }
        mensaje = "la cabecera tiene más de una columna " + std::string(clave.Que) + " (" + nombradas +
                  "): elija una con " + opciones.Nombres.Columna(clave.Clave);
        return false;
    }
    if (!indice && necesaria) {
        std::string usuales;
        for (const std::string_view usual : clave.Nombres) {
            if (!usual.empty()) {
                usuales += usuales.empty() ? "" : ", ";
                usuales += usual;
            }
        }
        mensaje = "la cabecera no tiene columna " + std::string(clave.Que) + " (se busca por " + usuales +
                  "; nómbrela con " + opciones.Nombres.Columna(clave.Clave) +
                  (clave.Clave == kColumnaZona.Clave
                       ? ", o dé la zona de todos los puntos con " + opciones.Nombres.HusoEntrada
                       : std::string()) +
                  ")";
        return false;
    }
    return true;
}

void Rechazar(LineaAnalizada& resultado, std::string mensaje)
{
    resultado.Clase = ClaseLinea::Rechazada;
    resultado.Mensaje = std::move(mensaje);
    resultado.Motivo = MotivoRechazo::Lectura;
}

// The reading's message with its hint, naming the options as `nombres` does.
std::string MensajeDeFila(const LecturaCoordenada& lectura, const NombresOpcionesTabla& nombres)
{
    switch (lectura.Pista) {
    case PistaLectura::ComaDecimal:
        return lectura.Mensaje + PistaComaDecimal(nombres.ComaDecimal);
    case PistaLectura::Intercambiados:
        return lectura.Mensaje + "; revise las columnas del norte y del este (" + nombres.NorteYEste + ")";
    case PistaLectura::Ninguna:
        break;
    }
    return lectura.Mensaje;
}

// "columna «Latitud»: " and the reading's message.
bool Leida(const LecturaCoordenada& lectura, const DisposicionTabla& disposicion, std::size_t columna,
           LineaAnalizada& resultado)
{
    if (lectura.Aceptada) {
        return true;
    }
    Rechazar(resultado,
             "columna " + Citado(disposicion.Nombres[columna]) + ": " + MensajeDeFila(lectura, disposicion.NombresDeOpciones));
    return false;
}

// Where the first byte below 0x20 or of 0x7F may be: eight bytes at a time
// up to the first group that holds one (a byte below n, for n up to 0x80,
// sets the high bit of (w - n per byte) & ~w; 0x7F is a zero after an
// exclusive or with 0x7F), the bytes after it being left to a byte's look.
std::size_t PrimeroSinControl(std::string_view texto)
{
    constexpr std::uint64_t kUnos = 0x0101010101010101ULL;
    constexpr std::uint64_t kAltos = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, texto.data() + i, 8);
        const std::uint64_t x = w ^ (kUnos * 0x7F);
        if ((((w - kUnos * 0x20) & ~w) | ((x - kUnos) & ~x)) & kAltos) {
            break;
        }
    }
    return i;
}

}  // namespace

std::string NombresOpcionesTabla::Columna(std::string_view Clave) const
{
    for (const auto& [clave, nombre] : Columnas) {
        if (clave == Clave) {
            return nombre;
        }
    }
    return "--columnas " + std::string(Clave) + "=NOMBRE";
}

bool DisponerTabla(std::string_view Cabecera, const OpcionesTabla& Opciones, const LecturaEntrada& Entrada,
                   DisposicionTabla& Disposicion, std::string& Mensaje)
{
    for (const char c : Cabecera) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            Mensaje = "la cabecera contiene caracteres de control (¿es un archivo binario?)";
            return false;
        }
    }
    const std::optional<char> separador = Opciones.Separador ? Opciones.Separador : SeparadorDeCabecera(Cabecera);
    if (!separador) {
        Mensaje = "la cabecera no tiene separador de columnas (tabulador, «;» o «,»); nómbrelo con --separador";
        return false;
    }
    if (Entrada.Separador == SeparadorDecimal::Coma && *separador == ',') {
        Mensaje = MensajeComaDecimalConComas(Opciones.Nombres.ComaDecimal);
        return false;
    }
    Disposicion = DisposicionTabla();
    Disposicion.NombresDeOpciones = Opciones.Nombres;
    Disposicion.Separador = *separador;
    Disposicion.Cabecera.assign(Cabecera);
    std::vector<CampoFila> campos;
    bool abierta = false;
    if (!PartirFilaCsv(Cabecera, *separador, campos, Mensaje, abierta)) {
        Mensaje = "la cabecera tiene " + Mensaje +
                  (abierta ? " (un campo entre comillas no puede seguir en la línea siguiente)" : "");
        return false;
    }
    std::string almacen;
    for (const CampoFila& campo : campos) {
        Disposicion.Nombres.emplace_back(ValorCampoCsv(campo, almacen, *separador));
    }
    std::optional<std::size_t> indice;
    if (!BuscarColumna(kColumnaIdentificador, false, Opciones, Disposicion.Nombres, Disposicion.Identificador,
                       Mensaje)) {
        return false;
    }
    const auto necesaria = [&](const ColumnaEntrada& clave, std::size_t& destino) {
        if (!BuscarColumna(clave, true, Opciones, Disposicion.Nombres, indice, Mensaje)) {
            return false;
        }
        destino = *indice;
        return true;
    };
    if (Entrada.Forma == FormaEntrada::Utm) {
        // The zone of every point given on the command line, or a column's.
        Disposicion.HusoEntrada = Opciones.HusoEntrada;
        return (Opciones.HusoEntrada || necesaria(kColumnaZona, Disposicion.Zona)) &&
               necesaria(kColumnaNorte, Disposicion.Norte) && necesaria(kColumnaEste, Disposicion.Este);
    }
    // Six columns when the user names one of them, or the header has the
    // first without a latitude column.
    if (Entrada.Forma == FormaEntrada::Gms) {
        bool seis = false;
        for (const auto& [clave, nombre] : Opciones.Columnas) {
            for (const ColumnaEntrada& parte : kColumnasPartes) {
                seis = seis || clave == parte.Clave;
            }
        }
        std::string sinUso;
        std::optional<std::size_t> latitud;
        if (!seis && BuscarColumna(kColumnasPartes[0], false, Opciones, Disposicion.Nombres, indice, sinUso) &&
            indice && BuscarColumna(kColumnaLatitud, false, Opciones, Disposicion.Nombres, latitud, sinUso) &&
            !latitud) {
            seis = true;
        }
        if (seis) {
            Disposicion.SeisColumnas = true;
            for (std::size_t k = 0; k < kColumnasPartes.size(); ++k) {
                if (!necesaria(kColumnasPartes[k], Disposicion.Partes[k])) {
                    return false;
                }
            }
            return true;
        }
    }
    return necesaria(kColumnaLatitud, Disposicion.Latitud) && necesaria(kColumnaLongitud, Disposicion.Longitud);
}

std::vector<std::string> NombresResultado(const DisposicionTabla& Disposicion, bool Csv)
{
    std::vector<std::string> nombres;
    // Beside a table's own columns, by the rule of the layer tool's own fields
    // (kv_norte, kv_kv_norte, ...), for every front end.
    for (const ColumnaResultado& columna : kColumnasResultado) {
        if (Csv ? columna.EnCsv : columna.EnVentana) {
            nombres.push_back(NombreApartado(columna.Nombre, Disposicion.Nombres));
        }
    }
    return nombres;
}

void AnalizarFila(std::string_view Fila, const DisposicionTabla& Disposicion, const LecturaEntrada& Entrada,
                  LecturaFilas& Lectura, LineaAnalizada& Resultado)
{
    ReiniciarLinea(Resultado);
    Lectura.ComillaAbierta = false;
    std::size_t primero = 0;
    while (primero < Fila.size() && (Fila[primero] == ' ' || Fila[primero] == '\t')) {
        ++primero;
    }
    if (primero == Fila.size() || Fila[primero] == '#') {
        Lectura.Campos.clear();
        return;
    }
    std::string mensaje;
    if (!PartirFilaCsv(Fila, Disposicion.Separador, Lectura.Campos, mensaje, Lectura.ComillaAbierta)) {
        if (!Lectura.ComillaAbierta) {
            Lectura.Campos.clear();
        } else {
            mensaje += " (ninguna comilla lo cierra en las líneas siguientes)";
        }
        Rechazar(Resultado, std::move(mensaje));
        return;
    }
    // A record's line ends can only be inside its quoted fields; a record
    // without one needs no look for them in its columns below.
    bool saltos = false;
    std::size_t i = PrimeroSinControl(Fila);
    for (; i < Fila.size(); ++i) {
        const char c = Fila[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) [[unlikely]] {
            if (c == '\n' || c == '\r') {
                saltos = true;
            } else if (c != '\t') {
                Rechazar(Resultado, std::string(kMensajeControl));
                return;
            }
        }
    }
    const std::size_t columnas = Disposicion.Nombres.size();
    if (Lectura.Campos.size() > columnas) {
        Rechazar(Resultado, "la fila tiene " + std::to_string(Lectura.Campos.size()) + " campos y la cabecera " +
                                std::to_string(columnas));
        return;
    }
    // The columns read as coordinates, which hold no line end.
    std::array<std::size_t, 6> leidas{};
    std::size_t cuantas = 0;
    if (Entrada.Forma == FormaEntrada::Utm) {
        leidas = {Disposicion.Norte, Disposicion.Este, Disposicion.Zona};
        cuantas = Disposicion.HusoEntrada ? 2 : 3;
    } else if (Disposicion.SeisColumnas) {
        leidas = Disposicion.Partes;
        cuantas = leidas.size();
    } else {
        leidas = {Disposicion.Latitud, Disposicion.Longitud};
        cuantas = 2;
    }
    for (std::size_t k = 0; saltos && k < cuantas; ++k) {
        const std::size_t columna = leidas[k];
        if (columna < Lectura.Campos.size() &&
            Lectura.Campos[columna].Valor.find_first_of("\r\n") != std::string_view::npos) {
            Rechazar(Resultado, "columna " + Citado(Disposicion.Nombres[columna]) +
                                    ": tiene un salto de línea entre sus comillas");
            return;
        }
    }
    if (Disposicion.Identificador && *Disposicion.Identificador < Lectura.Campos.size()) {
        Resultado.TieneIdentificador = true;
        Resultado.Identificador =
            SinBlancosCsv(Lectura.Campos[*Disposicion.Identificador].Valor, Disposicion.Separador);
    }
    // The value of a column, "" when the row is short of it.
    const auto valor = [&](std::size_t columna) -> std::string_view {
        if (columna >= Lectura.Campos.size()) {
            return {};
        }
        return ValorCampoCsv(Lectura.Campos[columna], Lectura.Valor, Disposicion.Separador);
    };
    if (Entrada.Forma == FormaEntrada::Utm) {
        CuadriculaLeida cuadricula;
        if (Disposicion.HusoEntrada) {
            cuadricula.Zona = *Disposicion.HusoEntrada;
        }
        if ((!Disposicion.HusoEntrada &&
             !Leida(LeerZonaUtm(valor(Disposicion.Zona), cuadricula.Zona), Disposicion, Disposicion.Zona, Resultado)) ||
            !Leida(LeerMetros(valor(Disposicion.Norte), Entrada.Separador, cuadricula.Norte), Disposicion,
                   Disposicion.Norte, Resultado) ||
            !Leida(LeerMetros(valor(Disposicion.Este), Entrada.Separador, cuadricula.Este), Disposicion,
                   Disposicion.Este, Resultado)) {
            return;
        }
        const LecturaCoordenada cuadriculaValida = ComprobarCuadricula(cuadricula.Norte, cuadricula.Este);
        if (!cuadriculaValida.Aceptada) {
            Rechazar(Resultado, MensajeDeFila(cuadriculaValida, Disposicion.NombresDeOpciones));
            return;
        }
        Resultado.Punto = PuntoLeido::DeCuadricula(cuadricula.Zona, cuadricula.Norte, cuadricula.Este);
    } else if (Entrada.Forma == FormaEntrada::Gd) {
        double latitud = 0.0;
        double longitud = 0.0;
        if (!Leida(LeerGradosDecimales(valor(Disposicion.Latitud), Coordenada::Latitud, Entrada.Separador, latitud),
                   Disposicion, Disposicion.Latitud, Resultado) ||
            !Leida(LeerGradosDecimales(valor(Disposicion.Longitud), Coordenada::Longitud, Entrada.Separador,
                                       longitud),
                   Disposicion, Disposicion.Longitud, Resultado)) {
            return;
        }
        Resultado.Punto = PuntoLeido::DeGrados(latitud, longitud);
    } else if (Disposicion.SeisColumnas) {
        // Three columns for each coordinate, plain numbers.
        std::array<AnguloLeido, 2> angulos;
        for (std::size_t k = 0; k < 2; ++k) {
            std::array<std::string, 3> valores;  // each value kept, as ValorDe reuses its storage
            std::array<std::string_view, 3> partes;
            for (std::size_t p = 0; p < 3; ++p) {
                const std::size_t columna = Disposicion.Partes[3 * k + p];
                partes[p] = valor(columna);
                if (columna < Lectura.Campos.size() && Lectura.Campos[columna].Escapado) {
                    valores[p].assign(partes[p]);
                    partes[p] = valores[p];
                }
            }
            std::size_t parte = 0;
            const LecturaCoordenada lectura =
                LeerAnguloEnPartes(partes, k == 0 ? Coordenada::Latitud : Coordenada::Longitud, Entrada.Separador,
                                   angulos[k], parte);
            if (!lectura.Aceptada) {
                Leida(lectura, Disposicion, Disposicion.Partes[3 * k + parte], Resultado);
                return;
            }
        }
        Resultado.Punto = PuntoLeido::DeAngulos(angulos[0].Angulo, angulos[1].Angulo);
    } else {
        AnguloLeido latitud;
        AnguloLeido longitud;
        if (!Leida(LeerAnguloSexagesimal(valor(Disposicion.Latitud), Coordenada::Latitud, latitud), Disposicion,
                   Disposicion.Latitud, Resultado) ||
            !Leida(LeerAnguloSexagesimal(valor(Disposicion.Longitud), Coordenada::Longitud, longitud), Disposicion,
                   Disposicion.Longitud, Resultado)) {
            return;
        }
        Resultado.Punto = PuntoDe(latitud, longitud);
    }
    Resultado.Clase = ClaseLinea::Punto;
}

std::string MensajeDeColumnas(const DisposicionTabla& Disposicion, FormaEntrada Forma, const PuntoTransformado& Punto)
{
    const std::string_view texto = Punto.Mensaje;
    const bool latitud = Punto.Parte == ParteRechazada::LatitudGrados;
    if (!EsRechazoDeCuadro(Punto.Motivo, Punto.Parte) || (!latitud && Punto.Parte != ParteRechazada::LongitudGrados)) {
        return std::string(texto);
    }
    if (Forma == FormaEntrada::Utm) {
        return "columnas " + Citado(Disposicion.Nombres[Disposicion.Norte]) + " y " +
               Citado(Disposicion.Nombres[Disposicion.Este]) + ": " + std::string(texto);
    }
    if (Disposicion.SeisColumnas) {
        return "columna " + Citado(Disposicion.Nombres[Disposicion.Partes[latitud ? 0 : 3]]) + ": " +
               std::string(texto);
    }
    return "columna " + Citado(Disposicion.Nombres[latitud ? Disposicion.Latitud : Disposicion.Longitud]) + ": " +
           std::string(texto);
}

std::size_t CamposQueFaltan(const DisposicionTabla& Disposicion, const LecturaFilas& Lectura)
{
    const std::size_t columnas = Disposicion.Nombres.size();
    return Lectura.Campos.empty() || Lectura.Campos.size() >= columnas ? 0 : columnas - Lectura.Campos.size();
}

}  // namespace kestrova
