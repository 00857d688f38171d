#include "FormasTecleadas.h"

#include <algorithm>
#include <array>
#include <cctype>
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

char Mayuscula(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The length of a field of one or two digits and a letter at `i` ("19H"),
// 0 when there is none.
std::size_t ZonaConLetra(std::string_view texto, std::size_t i)
{
    std::size_t j = i;
    while (j < texto.size() && j - i < 2 && EsCifra(texto[j])) {
        ++j;
    }
    if (j == i || j >= texto.size() || std::isalpha(static_cast<unsigned char>(texto[j])) == 0 ||
        !FinDeCampo(texto, j + 1)) {
        return 0;
    }
    return j + 1 - i;
}

// The length of a field "19H" at `i` (one or two digits, a band letter of
// the south as receivers write it, in capitals), 0 when there is none.
std::size_t ZonaConBanda(std::string_view texto, std::size_t i)
{
    const std::size_t largo = ZonaConLetra(texto, i);
    return largo > 0 && kBandasSur.find(texto[i + largo - 1]) != std::string_view::npos ? largo : 0;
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

std::string NoEntendido(std::string_view Linea)
{
    // The marks the readers take, and the typed forms above.
    static constexpr std::array<std::string_view, 12> kConocidos{
        "\xC2\xB0", "\xC2\xBA", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xE2\x80\x99", "\xE2\x80\x9D",
        "\xC2\xB4", "\xC2\xA0", "\xE2\x80\x87", "\xE2\x80\x89", "\xE2\x80\xAF", "\xE2\x88\x92"};
    const auto separador = [](char c) { return c == ' ' || c == '\t' || c == ';'; };
    const auto mensaje = [](std::string_view caracter, std::string_view campo) {
        // A long field is quoted by its start, not cutting a character.
        constexpr std::size_t kCita = 40;
        std::size_t corte = std::min(campo.size(), kCita);
        while (corte < campo.size() && corte > 0 && (static_cast<unsigned char>(campo[corte]) & 0xC0) == 0x80) {
            --corte;
        }
        return "no se entiende \xC2\xAB" + std::string(caracter) + "\xC2\xBB en \xC2\xAB" +
               std::string(campo.substr(0, corte)) + (corte < campo.size() ? "\xE2\x80\xA6" : "") + "\xC2\xBB";
    };
    std::size_t i = 0;
    while (i < Linea.size()) {
        while (i < Linea.size() && separador(Linea[i])) {
            ++i;
        }
        std::size_t fin = i;
        while (fin < Linea.size() && !separador(Linea[fin])) {
            ++fin;
        }
        const std::string_view campo = Linea.substr(i, fin - i);
        i = fin;
        const bool numero = !campo.empty() && (EsCifra(campo[0]) || campo[0] == '-' || campo[0] == '+' ||
                                               campo.starts_with("\xE2\x88\x92"));
        for (std::size_t k = 0; numero && k < campo.size();) {
            const auto c = static_cast<unsigned char>(campo[k]);
            if (c < 0x80) {
                if (std::isalnum(c) == 0 && std::string_view(".,'\":-+").find(campo[k]) == std::string_view::npos) {
                    return mensaje(campo.substr(k, 1), campo);
                }
                ++k;
                continue;
            }
            std::size_t largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            largo = std::min(largo, campo.size() - k);
            const std::string_view caracter = campo.substr(k, largo);
            bool conocido = false;
            for (const std::string_view marca : kConocidos) {
                conocido = conocido || caracter == marca;
            }
            if (!conocido) {
                return mensaje(caracter, campo);
            }
            k += largo;
        }
    }
    return {};
}

std::string LetraDeZona(std::string_view Linea)
{
    // The fields of a grid line: the zone, then two figures, after an
    // identifier or not.
    std::array<std::size_t, 5> inicios{};
    std::size_t campos = 0;
    for (std::size_t i = 0; i < Linea.size(); ++i) {
        if (!FinDeCampo(Linea, i) && (i == 0 || FinDeCampo(Linea, i - 1))) {
            if (campos == inicios.size()) {
                return {};
            }
            inicios[campos++] = i;
        }
    }
    if (campos < 3) {
        return {};
    }
    const std::size_t inicio = inicios[campos - 3];
    const std::size_t largo = ZonaConLetra(Linea, inicio);
    const char letra = largo > 0 ? Mayuscula(Linea[inicio + largo - 1]) : 'S';
    // S is the hemisphere's letter, which the readers take; a band in small
    // letters is no receiver's, and not a wrong band either.
    if (letra == 'S' || kBandasSur.find(letra) != std::string_view::npos) {
        return {};
    }
    return "la letra «" + std::string(1, Linea[inicio + largo - 1]) + "» de «" +
           std::string(Linea.substr(inicio, largo)) +
           "» no es una banda de latitud del sur: tras la zona, un receptor GPS escribe la banda del punto, de C a "
           "M (19H), o S por el hemisferio";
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
