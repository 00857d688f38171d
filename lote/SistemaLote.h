// SistemaLote: where the batch tool meets its operating system. The program
// reads and writes through these few calls, so that the same sources make
// the Linux tool and the Windows one: POSIX descriptors on Linux
// (SistemaPosix.cpp), the C runtime's descriptors over Win32 handles on
// Windows (SistemaWindows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// The program's arguments in UTF-8, and its standard streams made ready.
// On Windows the arguments are read again from the wide command line (the
// narrow ones are in the ANSI code page), standard input, output and error
// pass bytes as they are (no CR before each LF), a console shows UTF-8, and
// Ctrl-C or closing the console ends the process at once, as SIGINT does.
class EntornoLote {
public:
    EntornoLote(int Cantidad, char** Valores);
    ~EntornoLote();
    EntornoLote(const EntornoLote&) = delete;
    EntornoLote& operator=(const EntornoLote&) = delete;

    int Cantidad() const { return static_cast<int>(punteros_.size()) - 1; }
    char** Valores() { return punteros_.data(); }

private:
    std::vector<std::string> textos_;
    std::vector<char*> punteros_;  // textos_, then a null pointer
    unsigned paginaConsola_ = 0;   // the console's output code page before, or 0
};

// Opens the file named `Ruta` (UTF-8) for reading. Returns its descriptor,
// or -1 with the reason (a Spanish text) in `Motivo`; on Windows a name that
// Windows cannot hold (CON, a trailing dot) is refused by name.
int AbrirLectura(const std::string& Ruta, std::string& Motivo);

void CerrarDescriptor(int Descriptor);

// read() and write(): the bytes moved, or -1 with errno set.
long long LeerDescriptor(int Descriptor, char* Destino, std::size_t Capacidad);
long long EscribirDescriptor(int Descriptor, const char* Origen, std::size_t Cantidad);

// The size of the regular file open on `Descriptor`; 0 for anything else
// (a pipe, a terminal) or when it cannot be asked.
std::uint64_t TamanoArchivo(int Descriptor);

// Whether the descriptor is a terminal (on Windows a console, never NUL).
bool EsTerminal(int Descriptor);

// Whether `Fuente` and `Destino` are both regular files and the same one
// (the same device and inode; on Windows the same volume serial number and
// file index). False whenever either cannot be asked.
bool MismoArchivo(int Fuente, int Destino);

}  // namespace kestrova
