#include "FormasTecleadas.h"

#include <array>
#include <cmath>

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

// The bands of latitude of the southern hemisphere, from 80° S northwards.
constexpr std::string_view kBandasSur = "CDEFGHJKLM";
constexpr double kAnchoBanda = 8.0;     // degrees
constexpr double kHolguraBanda = 0.01;  // degrees

// What ends a field: the end of the text, a blank, a delimiter.
bool FinDeCampo(std::string_view texto, std::size_t i)
{
    return i >= texto.size() || texto[i] == ' ' || texto[i] == '\t' || texto[i] == ';' || texto[i] == ',';
}

// The length of a field "19H" at `i` (one or two digits, a band letter),
// 0 when there is none.
std::size_t ZonaConBanda(std::string_view texto, std::size_t i)
{
    std::size_t j = i;
    while (j < texto.size() && j - i < 2 && EsCifra(texto[j])) {
        ++j;
    }
    if (j == i || j >= texto.size() || kBandasSur.find(texto[j]) == std::string_view::npos ||
        !FinDeCampo(texto, j + 1)) {
        return 0;
    }
    return j + 1 - i;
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

std::string_view NormalizarTecleado(std::string_view Texto, std::string& Almacen, char& Banda)
{
    Banda = 0;
    bool alguno = false;
    for (std::size_t i = 0; i < Texto.size();) {
        // A zone with its band, where a field starts.
        const bool inicioCampo = i == 0 || (alguno ? FinDeCampo(Almacen, Almacen.size() - 1) : FinDeCampo(Texto, i - 1));
        if (const std::size_t zona = inicioCampo ? ZonaConBanda(Texto, i) : 0; zona > 0) {
            if (!alguno) {
                alguno = true;
                Almacen.assign(Texto.substr(0, i));
            }
            Almacen += Texto.substr(i, zona - 1);
            Banda = Texto[i + zona - 1];
            i += zona;
            continue;
        }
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

std::string ComprobarBandaLatitud(char Banda, double LatitudSur)
{
    const std::size_t indice = kBandasSur.find(Banda);
    if (indice == std::string_view::npos) {
        return {};
    }
    // The band from `sur` to `sur - 8` degrees south.
    const double sur = 80.0 - kAnchoBanda * static_cast<double>(indice);
    if (LatitudSur <= sur + kHolguraBanda && LatitudSur >= sur - kAnchoBanda - kHolguraBanda) {
        return {};
    }
    std::string mensaje = "la banda de latitud «" + std::string(1, Banda) + "» de la zona no es la del punto";
    const double propia = std::floor((80.0 - LatitudSur) / kAnchoBanda);
    if (propia >= 0.0 && propia < static_cast<double>(kBandasSur.size())) {
        const auto k = static_cast<std::size_t>(propia);
        const int desde = static_cast<int>(80.0 - kAnchoBanda * static_cast<double>(k));
        mensaje += ", que está en la banda " + std::string(1, kBandasSur[k]) + " (de " + std::to_string(desde) +
                   "° a " + std::to_string(desde - 8) + "° S)";
    }
    return mensaje;
}

}  // namespace kestrova
