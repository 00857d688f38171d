// The command lines of the layer and grid tools read alike: a small scanner
// of declared options, and their refusals worded once.
//
//   --help (-h) and --version end the reading where they come; "--" ends the
//   options. An argument that starts with "-" and is longer than "-" is an
//   option: one that takes a value has it after "=" or as the next argument.
//   Every other argument is positional.
//
// The options come out one at a time, so that a program refuses a bad value
// where it comes, before a later --help or a later fault.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct OpcionPrograma {
    std::string_view Nombre;  // "--capa"
    bool ConValor = false;
};

enum class PiezaOpciones {
    Opcion,   // an option of those declared, with its value when it takes one
    Ayuda,    // --help or -h
    Version,  // --version
    Rechazo,  // an unknown option or a value missing: see Rechazo
    Fin,      // every argument read; see Posicionales
};

class EscanerOpciones {
public:
    // `Argumentos` (without the program's name) against `Declaradas`; both
    // outlive the scanner.
    EscanerOpciones(const std::vector<std::string_view>& Argumentos, std::span<const OpcionPrograma> Declaradas);

    // The next option, or what ends the reading.
    PiezaOpciones Siguiente();

    // The option read last (its declared name) and its value.
    std::string_view Nombre() const { return nombre_; }
    std::optional<std::string_view> Valor() const { return valor_; }
    // The refusal: "opción desconocida: «--x»", "falta el valor de la opción
    // «--capa»".
    const std::string& Rechazo() const { return rechazo_; }
    // The positional arguments read so far, in order (all of them at Fin).
    const std::vector<std::string_view>& Posicionales() const { return posicionales_; }

private:
    const std::vector<std::string_view>& argumentos_;
    std::span<const OpcionPrograma> declaradas_;
    std::size_t siguiente_ = 0;
    bool soloPosicionales_ = false;
    std::string_view nombre_;
    std::optional<std::string_view> valor_;
    std::string rechazo_;
    std::vector<std::string_view> posicionales_;
};

// "opción desconocida: «--x»": the refusal of an argument that no option of
// a command line is, the scanner's and the batch tool's (ArgumentosLote).
std::string RechazoOpcionDesconocida(std::string_view Argumento);

}  // namespace kestrova
