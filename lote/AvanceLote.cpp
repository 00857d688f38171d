#include "AvanceLote.h"

namespace kestrova {

namespace {

constexpr std::uint64_t kBytesPorMegabyte = std::uint64_t{1} << 20U;

}  // namespace

AvanceLote::AvanceLote(DestinoBytes& Errores, bool Activo) : errores_(Errores), activo_(Activo), linea_("kestrova-lote")
{
}

AvanceLote::~AvanceLote()
{
    try {
        Terminar();
    } catch (...) {
        // A standard error that cannot be written has nothing to clear.
    }
}

void AvanceLote::Empezar(std::string_view Nombre, std::uint64_t Bytes)
{
    const std::lock_guard<std::mutex> cerrojo(cerrojo_);
    nombre_ = Nombre;
    total_ = Bytes;
    linea_.Empezar();
}

void AvanceLote::Leidos(std::uint64_t Bytes)
{
    if (!activo_) {
        return;
    }
    const std::lock_guard<std::mutex> cerrojo(cerrojo_);
    if (total_ == 0) {
        return;
    }
    const std::string linea = linea_.Linea([&] {
        return "\xC2\xAB" + nombre_ + "\xC2\xBB: " +
               TextoAvance(Bytes / kBytesPorMegabyte, (total_ + kBytesPorMegabyte - 1) / kBytesPorMegabyte, "MB");
    });
    if (!linea.empty()) {
        errores_.Escribir(linea);
    }
}

void AvanceLote::Terminar()
{
    const std::lock_guard<std::mutex> cerrojo(cerrojo_);
    total_ = 0;
    if (const std::string borrado = linea_.Borrado(); !borrado.empty()) {
        errores_.Escribir(borrado);
    }
}

void AvanceLote::Escribir(DestinoBytes& Destino, std::string_view Bytes)
{
    const std::lock_guard<std::mutex> cerrojo(cerrojo_);
    if (const std::string borrado = linea_.Borrado(); !borrado.empty()) {
        errores_.Escribir(borrado);
    }
    Destino.Escribir(Bytes);
}

std::size_t FuenteConAvance::Leer(char* Destino, std::size_t Capacidad)
{
    const std::size_t leidos = fuente_.Leer(Destino, Capacidad);
    leidos_ += leidos;
    avance_.Leidos(leidos_);
    return leidos;
}

}  // namespace kestrova
