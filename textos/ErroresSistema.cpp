#include "ErroresSistema.h"

#include <cerrno>
#include <string_view>

namespace kestrova {

namespace {

struct TextoError {
    int Numero;
    std::string_view Texto;
};

// EAGAIN and EWOULDBLOCK are one number on Linux, the only one listed.
constexpr TextoError kTextos[] = {
    {ENOENT, "no existe"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {EISDIR, "es un directorio"},
    {ENOTDIR, "una parte de la ruta no es un directorio"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {ELOOP, "demasiados niveles de enlaces simbólicos"},
    {ENOSPC, "no queda espacio en el dispositivo"},
#ifdef EDQUOT
    {EDQUOT, "se ha agotado la cuota de disco"},
#endif
    {EFBIG, "el archivo es demasiado grande"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {EPIPE, "la tubería está cerrada"},
    {EBADF, "el descriptor de archivo no es válido (¿está cerrado?)"},
    {EMFILE, "demasiados archivos abiertos"},
    {ENFILE, "demasiados archivos abiertos en el sistema"},
    {EIO, "error de entrada/salida"},
    {ENXIO, "el dispositivo no existe o no está disponible"},
    {ENODEV, "el dispositivo no existe"},
    {ETXTBSY, "el archivo está ocupado"},
    {EAGAIN, "el recurso no está disponible por ahora"},
    {ENOMEM, "no queda memoria"},
    {EINVAL, "argumento no válido"},
    {EOVERFLOW, "el valor es demasiado grande para su tipo"},
    {ECONNRESET, "la conexión se ha cerrado al otro lado"},
#ifdef ESTALE
    {ESTALE, "el archivo remoto ya no está disponible"},
#endif
};

}  // namespace

std::string Motivo(int NumeroError)
{
    for (const TextoError& texto : kTextos) {
        if (texto.Numero == NumeroError) {
            return std::string(texto.Texto);
        }
    }
    return "error del sistema número " + std::to_string(NumeroError);
}

}  // namespace kestrova
