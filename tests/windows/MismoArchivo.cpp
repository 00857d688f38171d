// The input-is-output check of kestrova-lote.exe on handles the process opens
// itself, which Wine answers (it refuses GetFileInformationByHandle on the
// standard handles a Linux parent leaves it): the same file by two names is
// one file; another file of the same folder, and so of the same volume, is
// not (comparing the volume alone refused every input whose output went to
// the same drive); a directory or a pipe is never a file that the output is.
#include "SistemaLote.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

int fallos = 0;

void Comprobar(bool Cierto, const char* Que)
{
    std::printf("%s %s\n", Cierto ? "ok   " : "FALLA", Que);
    fallos += Cierto ? 0 : 1;
}

int Abrir(const std::string& Ruta)
{
    std::string motivo;
    return kestrova::AbrirLectura(Ruta, motivo);
}

}  // namespace

int main()
{
    wchar_t temporal[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporal);
    const std::wstring carpeta = std::wstring(temporal) + L"kestrova-mismo-archivo";
    CreateDirectoryW(carpeta.c_str(), nullptr);
    SetCurrentDirectoryW(carpeta.c_str());
    for (const wchar_t* nombre : {L"salida.txt", L"otra.txt"}) {
        const HANDLE archivo = CreateFileW(nombre, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD escritos = 0;
        WriteFile(archivo, "V 33 27 0 70 40 0\n", 18, &escritos, nullptr);
        CloseHandle(archivo);
    }
    DeleteFileW(L"enlace.txt");
    const bool enlazado = CreateHardLinkW(L"enlace.txt", L"salida.txt", nullptr) != 0;
    CreateDirectoryW(L"carpeta", nullptr);

    const int salida = ::_wopen(L"salida.txt", _O_WRONLY | _O_APPEND | _O_BINARY);
    const int misma = Abrir("salida.txt");
    const int otra = Abrir("otra.txt");
    const int directorio = Abrir("carpeta");
    Comprobar(salida >= 0 && misma >= 0 && otra >= 0 && directorio >= 0, "se abren los archivos y la carpeta");
    Comprobar(kestrova::MismoArchivo(misma, salida), "el mismo archivo abierto dos veces es la salida");
    if (enlazado) {
        const int enlace = Abrir("enlace.txt");
        Comprobar(kestrova::MismoArchivo(enlace, salida), "otro nombre del mismo archivo es la salida");
        kestrova::CerrarDescriptor(enlace);
    }
    Comprobar(!kestrova::MismoArchivo(otra, salida), "otro archivo del mismo volumen no es la salida");
    Comprobar(!kestrova::MismoArchivo(directorio, salida), "una carpeta no es la salida");
    int tubo[2] = {-1, -1};
    ::_pipe(tubo, 4096, _O_BINARY);
    Comprobar(!kestrova::MismoArchivo(tubo[0], salida) && !kestrova::MismoArchivo(misma, tubo[1]),
              "una tubería no es un archivo");
    return fallos == 0 ? 0 : 1;
}
