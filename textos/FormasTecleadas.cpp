#include "FormasTecleadas.h"

#include <array>

namespace kestrova {

namespace {

struct Reemplazo {
    std::string_view Tecleado;  // in UTF-8
    char Llano;
};

constexpr std::array<Reemplazo, 6> kReemplazos{{
    {"\xC2\xB4", '\''},      // ´
    {"\xC2\xA0", ' '},       // no-break space
    {"\xE2\x80\x87", ' '},   // figure space
    {"\xE2\x80\x89", ' '},   // thin space
    {"\xE2\x80\xAF", ' '},   // narrow no-break space
    {"\xE2\x88\x92", '-'},   // minus sign
}};

bool EsCifra(char c)
{
    return c >= '0' && c <= '9';
}

// The replacement at `i`, and how many bytes it takes; 0 when none.
std::size_t ReemplazoEn(std::string_view texto, std::size_t i, char& llano)
{
    if (texto[i] == ':') {
        if (i > 0 && i + 1 < texto.size() && EsCifra(texto[i - 1]) && EsCifra(texto[i + 1])) {
            llano = ' ';
            return 1;
        }
        return 0;
    }
    if (static_cast<unsigned char>(texto[i]) < 0x80) {
        return 0;
    }
    for (const Reemplazo& reemplazo : kReemplazos) {
        if (texto.substr(i, reemplazo.Tecleado.size()) == reemplazo.Tecleado) {
            llano = reemplazo.Llano;
            return reemplazo.Tecleado.size();
        }
    }
    return 0;
}

}  // namespace

std::string_view NormalizarTecleado(std::string_view Texto, std::string& Almacen)
{
    bool alguno = false;
    for (std::size_t i = 0; i < Texto.size();) {
        char llano = 0;
        const std::size_t n = ReemplazoEn(Texto, i, llano);
        if (n == 0) {
            if (alguno) {
                Almacen += Texto[i];
            }
            ++i;
            continue;
        }
        if (!alguno) {
            alguno = true;
            Almacen.assign(Texto.substr(0, i));
        }
        Almacen += llano;
        i += n;
    }
    return alguno ? std::string_view(Almacen) : Texto;
}

}  // namespace kestrova
