/*
 * Reads a command line one piece per call: Siguiente advances siguiente_, sets positionals aside
 * on the way and returns at an option, a help or version request, a refusal or the end. The caller
 * takes Nombre and Valor before calling again, since the next option overwrites them.
 */
#include "OpcionesPrograma.h"

namespace kestrova {

std::string RechazoOpcionDesconocida(std::string_view Argumento)
{
    return "opción desconocida: «" + std::string(Argumento) + "»";
}

EscanerOpciones::EscanerOpciones(const std::vector<std::string_view>& Argumentos,
                                 std::span<const OpcionPrograma> Declaradas)
    : argumentos_(Argumentos), declaradas_(Declaradas)
{
}

PiezaOpciones EscanerOpciones::Siguiente()
{
    while (siguiente_ < argumentos_.size()) {
        const std::string_view argumento = argumentos_[siguiente_++];
        // The size test precedes argumento[0], so an empty argument is never indexed. A negative
        // number such as "-33" counts as an option unless "--" came before.
        if (soloPosicionales_ || argumento.size() < 2 || argumento[0] != '-') {
            posicionales_.push_back(argumento);
            continue;
        }
        if (argumento == "--") {
            soloPosicionales_ = true;
            continue;
        }
        if (argumento == "--help" || argumento == "-h") {
            return PiezaOpciones::Ayuda;
        }
        if (argumento == "--version") {
            return PiezaOpciones::Version;
        }
        std::string_view nombre = argumento;
        valor_.reset();
        // Only the first "=" splits: "--capa=a=b" gives "a=b", and "--capa=" gives an empty value
        // that still counts as given.
        if (const std::size_t igual = argumento.find('='); igual != std::string_view::npos) {
            nombre = argumento.substr(0, igual);
            valor_ = argumento.substr(igual + 1);
        }
        const OpcionPrograma* opcion = nullptr;
        for (const OpcionPrograma& declarada : declaradas_) {
            // A flag is only ever itself: "--sobrescribir=no" is no option.
            if (declarada.ConValor ? nombre == declarada.Nombre : argumento == declarada.Nombre) {
                opcion = &declarada;
            }
        }
        if (opcion == nullptr) {
            rechazo_ = RechazoOpcionDesconocida(argumento);
            return PiezaOpciones::Rechazo;
        }
        if (opcion->ConValor && !valor_) {
            if (siguiente_ >= argumentos_.size()) {
                rechazo_ = "falta el valor de la opción «" + std::string(nombre) + "»";
                return PiezaOpciones::Rechazo;
            }
            // Taken as it stands, even with a leading "-": "--capa --help" makes "--help" the
            // value.
            valor_ = argumentos_[siguiente_++];
        }
        nombre_ = opcion->Nombre;
        return PiezaOpciones::Opcion;
    }
    return PiezaOpciones::Fin;
}

}  // namespace kestrova
