/*
 * Loads a whole NTv2 file into memory and walks it once, front to back, in the constructor, then
 * answers queries from the sub-grids kept in subs_. Cursor hands out 16-byte records and raw
 * blocks, and Valor checks a record's label before decoding it, so a field out of order stops the
 * load with an exception. Aplicar, Nombres and Precisiones only read subs_, whose order is that of
 * the file.
 */
#include "LectorNtv2.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrova::prueba {

namespace {

// A header record: an 8-character label, then 8 bytes of value.
struct Registro {
    std::string Etiqueta;
    // Points into the buffer the Cursor reads, with no terminator, so it is valid only while that
    // string lives.
    const char* Dato;
};

class Cursor {
public:
    explicit Cursor(const std::string& datos) : datos_(datos) {}
    Registro Siguiente()
    {
        if (posicion_ + 16 > datos_.size()) {
            throw std::runtime_error("NTv2 truncado");
        }
        std::string etiqueta = datos_.substr(posicion_, 8);
        // For an all-blank label find_last_not_of gives npos, and npos + 1 wraps to 0, which
        // leaves an empty string.
        etiqueta.erase(etiqueta.find_last_not_of(' ') + 1);
        Registro r{etiqueta, datos_.data() + posicion_ + 8};
        posicion_ += 16;
        return r;
    }
    const char* Tomar(std::size_t bytes)
    {
        if (posicion_ + bytes > datos_.size()) {
            throw std::runtime_error("NTv2 truncado");
        }
        const char* p = datos_.data() + posicion_;
        posicion_ += bytes;
        return p;
    }

private:
    const std::string& datos_;
    std::size_t posicion_ = 0;
};

template <typename T>
T Valor(const Registro& r, const char* etiqueta)
{
    if (r.Etiqueta != etiqueta) {
        throw std::runtime_error("NTv2: se esperaba " + std::string(etiqueta) + ", hay " + r.Etiqueta);
    }
    T v;
    // Copied because the address may not be aligned for T; an int32 takes only the first 4 of the
    // 8 value bytes, in the machine's byte order.
    std::memcpy(&v, r.Dato, sizeof v);
    return v;
}

}  // namespace

LectorNtv2::LectorNtv2(const std::filesystem::path& Ruta)
{
    std::ifstream archivo(Ruta, std::ios::binary);
    const std::string datos{std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
    Cursor c(datos);
    const auto orec = Valor<std::int32_t>(c.Siguiente(), "NUM_OREC");
    // Read for its label check and to move the cursor on; the value is not used.
    Valor<std::int32_t>(c.Siguiente(), "NUM_SREC");
    const auto archivos = Valor<std::int32_t>(c.Siguiente(), "NUM_FILE");
    // Three header records are already consumed, so with NUM_OREC 11 this skips 8.
    for (int i = 3; i < orec; ++i) {
        c.Siguiente();
    }
    for (int n = 0; n < archivos; ++n) {
        Sub s;
        const Registro nombre = c.Siguiente();
        if (nombre.Etiqueta != "SUB_NAME") {
            throw std::runtime_error("NTv2: se esperaba SUB_NAME");
        }
        s.Nombre.assign(nombre.Dato, 8);
        s.Nombre.erase(s.Nombre.find_last_not_of(' ') + 1);
        c.Siguiente();  // PARENT
        c.Siguiente();  // CREATED
        c.Siguiente();  // UPDATED
        s.Sur = Valor<double>(c.Siguiente(), "S_LAT");
        s.Norte = Valor<double>(c.Siguiente(), "N_LAT");
        s.Este = Valor<double>(c.Siguiente(), "E_LONG");
        s.Oeste = Valor<double>(c.Siguiente(), "W_LONG");
        s.PasoLatitud = Valor<double>(c.Siguiente(), "LAT_INC");
        s.PasoLongitud = Valor<double>(c.Siguiente(), "LONG_INC");
        const auto cuenta = Valor<std::int32_t>(c.Siguiente(), "GS_COUNT");
        // Rounding absorbs inexact increments, and the + 1 counts nodes, not intervals: 7200
        // seconds at a step of 1800 gives 5 rows.
        s.Filas = static_cast<int>(std::lround((s.Norte - s.Sur) / s.PasoLatitud)) + 1;
        s.Columnas = static_cast<int>(std::lround((s.Oeste - s.Este) / s.PasoLongitud)) + 1;
        if (s.Filas * s.Columnas != cuenta) {
            throw std::runtime_error("NTv2: GS_COUNT no es filas por columnas en " + s.Nombre);
        }
        s.Registros.resize(static_cast<std::size_t>(cuenta) * 4);
        std::memcpy(s.Registros.data(), c.Tomar(s.Registros.size() * sizeof(float)), s.Registros.size() * sizeof(float));
        subs_.push_back(std::move(s));
    }
    // END needs its full 16 bytes too, or Siguiente throws first.
    if (c.Siguiente().Etiqueta != "END") {
        throw std::runtime_error("NTv2: falta END");
    }
}

std::optional<LectorNtv2::Resultado> LectorNtv2::Aplicar(double Latitud, double Longitud) const
{
    const double fi = Latitud * 3600.0;
    // For example, -70.5 degrees becomes 253800.
    const double lambda = -Longitud * 3600.0;  // positive west
    for (const Sub& s : subs_) {
        // Written as a negation so that a NaN coordinate is skipped too.
        if (!(fi >= s.Sur && fi <= s.Norte && lambda >= s.Este && lambda <= s.Oeste)) {
            continue;
        }
        const double x = (lambda - s.Este) / s.PasoLongitud;
        const double y = (fi - s.Sur) / s.PasoLatitud;
        // On the west edge of 5 columns x is 4: i is held at 3 and fx becomes 1, so the last
        // column gets full weight and i + 1 stays in the row. The north edge works likewise.
        const int i = std::min(static_cast<int>(std::floor(x)), s.Columnas - 2);
        const int j = std::min(static_cast<int>(std::floor(y)), s.Filas - 2);
        const double fx = x - i;
        const double fy = y - j;
        const auto nodo = [&](int columna, int fila, int campo) {
            return static_cast<double>(
                s.Registros[(static_cast<std::size_t>(fila) * static_cast<std::size_t>(s.Columnas) +
                             static_cast<std::size_t>(columna)) * 4 + static_cast<std::size_t>(campo)]);
        };
        // The four weights add up to 1: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
        const auto interpolar = [&](int campo) {
            return (1 - fx) * (1 - fy) * nodo(i, j, campo) + fx * (1 - fy) * nodo(i + 1, j, campo) +
                   (1 - fx) * fy * nodo(i, j + 1, campo) + fx * fy * nodo(i + 1, j + 1, campo);
        };
        // The longitude shift is added while still positive west; the sign turns back afterwards.
        return Resultado{(fi + interpolar(0)) / 3600.0, -(lambda + interpolar(1)) / 3600.0, s.Nombre};
    }
    return std::nullopt;
}

std::vector<std::string> LectorNtv2::Nombres() const
{
    std::vector<std::string> nombres;
    for (const Sub& s : subs_) {
        nombres.push_back(s.Nombre);
    }
    return nombres;
}

std::vector<float> LectorNtv2::Precisiones() const
{
    std::vector<float> precisiones;
    for (const Sub& s : subs_) {
        // Steps node by node, so the two accuracies of each node stay adjacent in the result.
        for (std::size_t i = 0; i < s.Registros.size(); i += 4) {
            precisiones.push_back(s.Registros[i + 2]);
            precisiones.push_back(s.Registros[i + 3]);
        }
    }
    return precisiones;
}

}  // namespace kestrova::prueba
