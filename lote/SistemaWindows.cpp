// The batch tool on Windows: the C runtime's descriptors (fopen-free, as on
// Linux) over Win32 handles, with what Windows does differently from POSIX.
#include "SistemaLote.h"

#include "ErroresSistema.h"
#include "RutasWindows.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace kestrova {

namespace {

std::wstring Ancho(const std::string& Texto)
{
    if (Texto.empty()) {
        return {};
    }
    const int longitud = static_cast<int>(Texto.size());
    const int cuantos = ::MultiByteToWideChar(CP_UTF8, 0, Texto.data(), longitud, nullptr, 0);
    std::wstring ancho(static_cast<std::size_t>(cuantos), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, Texto.data(), longitud, ancho.data(), cuantos);
    return ancho;
}

std::string Utf8(const wchar_t* Texto)
{
    const int cuantos = ::WideCharToMultiByte(CP_UTF8, 0, Texto, -1, nullptr, 0, nullptr, nullptr);
    if (cuantos <= 1) {
        return {};
    }
    std::string texto(static_cast<std::size_t>(cuantos), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Texto, -1, texto.data(), cuantos, nullptr, nullptr);
    texto.pop_back();  // its terminating null
    return texto;
}

// Ctrl-C, Ctrl-Break and closing the console end the process at once, as the
// default action of SIGINT does on Linux: no half-written batch is flushed,
// and no thread is waited for.
BOOL WINAPI AlInterrumpir(DWORD Suceso)
{
    switch (Suceso) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
        return TRUE;
    default:
        return FALSE;
    }
}

HANDLE Manejador(int Descriptor) { return reinterpret_cast<HANDLE>(::_get_osfhandle(Descriptor)); }

bool EsConsola(int Descriptor)
{
    DWORD modo = 0;
    const HANDLE manejador = Manejador(Descriptor);
    return manejador != INVALID_HANDLE_VALUE && ::GetConsoleMode(manejador, &modo) != 0;
}

// The errno that the reason of a Win32 error is worded from.
int NumeroError(DWORD Error)
{
    switch (Error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

}  // namespace

EntornoLote::EntornoLote(int Cantidad, char** Valores)
{
    int cuantos = 0;
    wchar_t** anchos = ::CommandLineToArgvW(::GetCommandLineW(), &cuantos);
    if (anchos != nullptr) {
        for (int i = 0; i < cuantos; ++i) {
            textos_.push_back(Utf8(anchos[i]));
        }
        ::LocalFree(anchos);
    } else {
        textos_.assign(Valores, Valores + Cantidad);
    }
    for (std::string& texto : textos_) {
        punteros_.push_back(texto.data());
    }
    punteros_.push_back(nullptr);

    // The bytes of the output are the Linux tool's: LF alone. A console's
    // input stays in text mode, where Ctrl-Z at the start of a line ends it.
    if (!EsConsola(0)) {
        ::_setmode(0, _O_BINARY);
    }
    ::_setmode(1, _O_BINARY);
    ::_setmode(2, _O_BINARY);
    if (EsConsola(1) || EsConsola(2)) {
        paginaConsola_ = ::GetConsoleOutputCP();
        ::SetConsoleOutputCP(CP_UTF8);
    }
    if (EsConsola(0)) {
        ::SetConsoleCP(CP_UTF8);
    }
    ::SetConsoleCtrlHandler(AlInterrumpir, TRUE);
}

EntornoLote::~EntornoLote()
{
    if (paginaConsola_ != 0) {
        ::SetConsoleOutputCP(paginaConsola_);
    }
}

int AbrirLectura(const std::string& Ruta, std::string& Motivo)
{
    if (std::optional<std::string> motivo = MotivoRutaWindows(Ruta)) {
        Motivo = *motivo;
        return -1;
    }
    const std::wstring ancho = Ancho(Ruta);
    int descriptor = ::_wopen(ancho.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor >= 0) {
        return descriptor;
    }
    const int numero = errno;
    // A directory opens, as on Linux, and refuses to be read (LeerDescriptor).
    const DWORD atributos = ::GetFileAttributesW(ancho.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const HANDLE carpeta =
            ::CreateFileW(ancho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (carpeta != INVALID_HANDLE_VALUE) {
            descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(carpeta), _O_RDONLY | _O_BINARY);
            if (descriptor >= 0) {
                return descriptor;
            }
            ::CloseHandle(carpeta);
        }
    }
    Motivo = kestrova::Motivo(numero);
    return -1;
}

void CerrarDescriptor(int Descriptor) { ::_close(Descriptor); }

long long LeerDescriptor(int Descriptor, char* Destino, std::size_t Capacidad)
{
    const auto cuantos = static_cast<unsigned>(Capacidad < INT_MAX ? Capacidad : INT_MAX);
    const int leidos = ::_read(Descriptor, Destino, cuantos);
    BY_HANDLE_FILE_INFORMATION datos{};
    if (leidos < 0 && ::GetFileInformationByHandle(Manejador(Descriptor), &datos) != 0 &&
        (datos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
    }
    return leidos;
}

long long EscribirDescriptor(int Descriptor, const char* Origen, std::size_t Cantidad)
{
    // WriteFile itself, whose errors (a closed pipe, a full disk) are worded
    // here as on Linux rather than as the C runtime maps them.
    const HANDLE manejador = Manejador(Descriptor);
    if (manejador == INVALID_HANDLE_VALUE || manejador == nullptr) {
        errno = EBADF;
        return -1;
    }
    DWORD escritos = 0;
    const auto cuantos = static_cast<DWORD>(Cantidad < (1u << 30) ? Cantidad : (1u << 30));
    if (::WriteFile(manejador, Origen, cuantos, &escritos, nullptr) == 0) {
        errno = NumeroError(::GetLastError());
        return -1;
    }
    return escritos;
}

bool EsTerminal(int Descriptor) { return EsConsola(Descriptor); }

std::uint64_t TamanoArchivo(int Descriptor)
{
    const HANDLE manejador = Manejador(Descriptor);
    LARGE_INTEGER tamano{};
    if (manejador == INVALID_HANDLE_VALUE || GetFileType(manejador) != FILE_TYPE_DISK ||
        !GetFileSizeEx(manejador, &tamano) || tamano.QuadPart < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(tamano.QuadPart);
}

bool MismoArchivo(int Fuente, int Destino)
{
    BY_HANDLE_FILE_INFORMATION fuente{};
    BY_HANDLE_FILE_INFORMATION destino{};
    const HANDLE manejadorFuente = Manejador(Fuente);
    const HANDLE manejadorDestino = Manejador(Destino);
    if (manejadorFuente == INVALID_HANDLE_VALUE || manejadorDestino == INVALID_HANDLE_VALUE ||
        ::GetFileType(manejadorFuente) != FILE_TYPE_DISK || ::GetFileType(manejadorDestino) != FILE_TYPE_DISK ||
        ::GetFileInformationByHandle(manejadorFuente, &fuente) == 0 ||
        ::GetFileInformationByHandle(manejadorDestino, &destino) == 0) {
        return false;
    }
    const DWORD carpeta = FILE_ATTRIBUTE_DIRECTORY;
    return (fuente.dwFileAttributes & carpeta) == 0 && (destino.dwFileAttributes & carpeta) == 0 &&
           fuente.dwVolumeSerialNumber == destino.dwVolumeSerialNumber &&
           fuente.nFileIndexHigh == destino.nFileIndexHigh && fuente.nFileIndexLow == destino.nFileIndexLow;
}

}  // namespace kestrova
