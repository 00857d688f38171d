#include "EscrituraVigilada.h"

#include <cpl_vsi.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kestrova {

namespace {

struct Archivo {
    std::FILE* Flujo = nullptr;
    std::string Ruta;
    bool Escritura = false;  // opened to write
};

std::mutex& CerrojoFallos()
{
    static std::mutex cerrojo;
    return cerrojo;
}

std::vector<FalloEscritura>& Fallos()
{
    static std::vector<FalloEscritura> fallos;
    return fallos;
}

// Whether any failure was kept: the check after every feature takes no lock
// while all goes well.
std::atomic<bool> hayFallos{false};

void Anotar(const Archivo& archivo, int numero)
{
    const std::lock_guard<std::mutex> cerrojo(CerrojoFallos());
    for (const FalloEscritura& fallo : Fallos()) {
        if (fallo.Archivo == archivo.Ruta) {
            return;
        }
    }
    Fallos().push_back({archivo.Ruta, numero != 0 ? numero : EIO});
    hayFallos = true;
}

void* AbrirArchivo(void*, const char* ruta, const char* acceso)
{
    std::FILE* flujo = std::fopen(ruta, acceso);
    if (flujo == nullptr) {
        return nullptr;
    }
    const std::string_view modo(acceso);
    return new Archivo{flujo, ruta, modo.find_first_of("wa+") != std::string_view::npos};
}

vsi_l_offset Posicion(void* archivo)
{
    const off_t posicion = ::ftello(static_cast<Archivo*>(archivo)->Flujo);
    return posicion < 0 ? 0 : static_cast<vsi_l_offset>(posicion);
}

// A seek writes what the stream holds first.
int Buscar(void* archivo, vsi_l_offset desplazamiento, int desde)
{
    auto& a = *static_cast<Archivo*>(archivo);
    errno = 0;
    const int resultado = ::fseeko(a.Flujo, static_cast<off_t>(desplazamiento), desde);
    if (resultado != 0 && a.Escritura) {
        Anotar(a, errno);
    }
    return resultado;
}

size_t LeerArchivo(void* archivo, void* destino, size_t tamano, size_t cuantos)
{
    return std::fread(destino, tamano, cuantos, static_cast<Archivo*>(archivo)->Flujo);
}

int AlFinal(void* archivo)
{
    return std::feof(static_cast<Archivo*>(archivo)->Flujo);
}

size_t EscribirArchivo(void* archivo, const void* origen, size_t tamano, size_t cuantos)
{
    auto& a = *static_cast<Archivo*>(archivo);
    errno = 0;
    const size_t escritos = std::fwrite(origen, tamano, cuantos, a.Flujo);
    if (escritos < cuantos) {
        Anotar(a, errno);
    }
    return escritos;
}

int Vaciar(void* archivo)
{
    auto& a = *static_cast<Archivo*>(archivo);
    errno = 0;
    const int resultado = std::fflush(a.Flujo);
    if (resultado != 0) {
        Anotar(a, errno);
    }
    return resultado;
}

int Truncar(void* archivo, vsi_l_offset tamano)
{
    auto& a = *static_cast<Archivo*>(archivo);
    if (Vaciar(archivo) != 0) {
        return -1;
    }
    const int resultado = ::ftruncate(::fileno(a.Flujo), static_cast<off_t>(tamano));
    if (resultado != 0) {
        Anotar(a, errno);
    }
    return resultado;
}

int CerrarArchivo(void* archivo)
{
    auto* a = static_cast<Archivo*>(archivo);
    errno = 0;
    const bool escrito = std::fflush(a->Flujo) == 0;
    if (!escrito) {
        Anotar(*a, errno);
    }
    errno = 0;
    const int resultado = std::fclose(a->Flujo);
    if (resultado != 0 && escrito) {
        Anotar(*a, errno);
    }
    delete a;
    return escrito ? resultado : -1;
}

// The operations on names go to GDAL's own handler of local files.
int Estado(void*, const char* ruta, VSIStatBufL* estado, int opciones)
{
    return VSIStatExL(ruta, estado, opciones);
}

int Borrar(void*, const char* ruta)
{
    return VSIUnlink(ruta);
}

int Renombrar(void*, const char* vieja, const char* nueva)
{
    return VSIRename(vieja, nueva);
}

int CrearDirectorio(void*, const char* ruta, long modo)
{
    return VSIMkdir(ruta, modo);
}

int BorrarDirectorio(void*, const char* ruta)
{
    return VSIRmdir(ruta);
}

char** LeerDirectorio(void*, const char* ruta, int maximo)
{
    return VSIReadDirEx(ruta, maximo);
}

}  // namespace

void PrepararEscrituraVigilada()
{
    static std::once_flag una;
    std::call_once(una, [] {
        VSIFilesystemPluginCallbacksStruct* llamadas = VSIAllocFilesystemPluginCallbacksStruct();
        llamadas->open = AbrirArchivo;
        llamadas->tell = Posicion;
        llamadas->seek = Buscar;
        llamadas->read = LeerArchivo;
        llamadas->eof = AlFinal;
        llamadas->write = EscribirArchivo;
        llamadas->flush = Vaciar;
        llamadas->truncate = Truncar;
        llamadas->close = CerrarArchivo;
        llamadas->stat = Estado;
        llamadas->unlink = Borrar;
        llamadas->rename = Renombrar;
        llamadas->mkdir = CrearDirectorio;
        llamadas->rmdir = BorrarDirectorio;
        llamadas->read_dir = LeerDirectorio;
        VSIInstallPluginHandler(kPrefijoVigilado, llamadas);
        VSIFreeFilesystemPluginCallbacksStruct(llamadas);
    });
}

std::string RutaVigilada(const std::filesystem::path& Ruta)
{
    return kPrefijoVigilado + Ruta.string();
}

std::optional<FalloEscritura> FalloDeEscritura(const std::string& Raiz)
{
    if (!hayFallos) {
        return std::nullopt;
    }
    const std::lock_guard<std::mutex> cerrojo(CerrojoFallos());
    for (const FalloEscritura& fallo : Fallos()) {
        if (fallo.Archivo.starts_with(Raiz)) {
            return fallo;
        }
    }
    return std::nullopt;
}

}  // namespace kestrova
