// Reading the coordinate texts of users.
//
// A sexagesimal text is first cut into components, each a number with its
// mark (or without one) or a hemisphere letter; the components are then
// gathered into coordinates: a degrees mark, or an unmarked number after the
// seconds, opens the next coordinate, and a hemisphere letter after its
// numbers closes one (before them, with no blank between, it opens one:
// "S33°27'"). An unmarked number takes the unit after the one before it.
//
// Numbers are read digit by digit, never through the C library's
// locale-dependent routines; up to 15 digits their value is one correctly
// rounded division (ValorDecimalExacto), beyond that the general reading of
// TextosNumericos, so that "08,003″" gives the seconds that "08.003" gives in
// the window.
#include "LecturaCoordenadas.h"

#include "ConversionDecimal.h"
#include "Conversiones.h"
#include "TextosNumericos.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace kestrova {

namespace {

constexpr std::size_t kLongitudCita = 40;

// «Texto», cut at a character boundary and marked with "…" when long.
std::string Cita(std::string_view texto)
{
    std::string cita = "\xC2\xAB";  // «
    if (texto.size() <= kLongitudCita) {
        cita += texto;
    } else {
        std::size_t corte = kLongitudCita;
        while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) {
            --corte;
        }
        cita += texto.substr(0, corte);
        cita += "\xE2\x80\xA6";  // …
    }
    cita += "\xC2\xBB";  // »
    return cita;
}

LecturaCoordenada Rechazo(std::string mensaje, bool porComa = false)
{
    return {false, std::move(mensaje), porComa ? PistaLectura::ComaDecimal : PistaLectura::Ninguna};
}

LecturaCoordenada Aceptacion()
{
    return {true, {}, PistaLectura::Ninguna};
}

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

bool EsLetra(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EsBlanco(char c)
{
    return c == ' ' || c == '\t';
}

char Minuscula(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Minuscula(a[i]) != b[i]) {
            return false;
        }
    }
    return true;
}

// The fields of a text, split at blanks and tabs.
struct Campos {
    static constexpr std::size_t kMaximo = 16;
    std::array<std::string_view, kMaximo> Lista;
    std::size_t Cuantos = 0;
    bool Demasiados = false;

    std::span<const std::string_view> Vista() const { return {Lista.data(), Cuantos}; }
};

Campos Partir(std::string_view texto)
{
    Campos campos;
    std::size_t i = 0;
    for (;;) {
        while (i < texto.size() && EsBlanco(texto[i])) {
            ++i;
        }
        if (i == texto.size()) {
            return campos;
        }
        const std::size_t comienzo = i;
        while (i < texto.size() && !EsBlanco(texto[i])) {
            ++i;
        }
        if (campos.Cuantos == Campos::kMaximo) {
            campos.Demasiados = true;
            return campos;
        }
        campos.Lista[campos.Cuantos++] = texto.substr(comienzo, i - comienzo);
    }
}

// The texts joined by single blanks, for a message.
std::string Unidos(std::span<const std::string_view> textos)
{
    std::string unido;
    for (const std::string_view texto : textos) {
        if (!unido.empty()) {
            unido += ' ';
        }
        unido += texto;
    }
    return unido;
}

// --- Numbers ---------------------------------------------------------------------

// The digits of a plain decimal: an optional sign, digits with at most one
// decimal separator among `separadores`, at least one digit.
struct Cifras {
    std::size_t Longitud = 0;  // bytes taken; 0 when the text does not begin with a number
    bool Negativo = false;
    bool Signo = false;
    bool Separador = false;
    std::uint64_t Entero = 0;  // the first kCifrasDecimalExacto digits without the separator
    int Digitos = 0;
    int Decimales = 0;  // of those digits, after the separator
    bool Fraccion = false;  // a digit other than 0 after the separator
};

// `separadorDelante` lets the separator stand before the first digit (".5").
Cifras EscanearNumero(std::string_view texto, bool punto, bool coma, bool separadorDelante = false)
{
    Cifras cifras;
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        cifras.Signo = true;
        cifras.Negativo = texto[i] == '-';
        ++i;
    }
    const bool separador = i < texto.size() && ((punto && texto[i] == '.') || (coma && texto[i] == ','));
    const std::size_t primera = separador && separadorDelante ? i + 1 : i;
    if (primera >= texto.size() || !EsDigito(texto[primera])) {
        return {};
    }
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (EsDigito(c)) {
            if (cifras.Digitos < kCifrasDecimalExacto) {
                cifras.Entero = cifras.Entero * 10 + static_cast<std::uint64_t>(c - '0');
                cifras.Decimales += cifras.Separador ? 1 : 0;
            }
            ++cifras.Digitos;
            cifras.Fraccion = cifras.Fraccion || (cifras.Separador && c != '0');
        } else if (!cifras.Separador && ((punto && c == '.') || (coma && c == ','))) {
            cifras.Separador = true;
        } else {
            break;
        }
    }
    cifras.Longitud = i;
    return cifras;
}

// The value of the number that EscanearNumero found at the start of `texto`.
double ValorDe(const Cifras& cifras, std::string_view texto)
{
    if (cifras.Digitos <= kCifrasDecimalExacto) {
        return ValorDecimalExacto(cifras.Entero, cifras.Decimales, cifras.Negativo);
    }
    // Beyond 15 digits: the general reading, with "." as the separator.
    std::string normal(texto.substr(0, cifras.Longitud));
    for (char& c : normal) {
        if (c == ',') {
            c = '.';
        }
    }
    return LeerNumero(normal);
}

// Drops the "." between thousands of `texto` into `sinMiles` when they stand
// where they should: one to three digits, then groups of three, all before
// the decimal comma. False when a "." stands anywhere else.
bool QuitarMiles(std::string_view texto, std::string& sinMiles)
{
    const std::size_t coma = texto.find(',');
    const std::string_view entero = texto.substr(0, coma);
    const std::size_t inicio = entero.empty() || (entero[0] != '+' && entero[0] != '-') ? 0 : 1;
    std::size_t grupo = 0;
    bool primero = true;
    sinMiles.clear();
    if (inicio > 0) {
        sinMiles += entero[0];
    }
    for (std::size_t i = inicio; i < entero.size(); ++i) {
        if (entero[i] == '.') {
            if (grupo == 0 || grupo > 3 || (!primero && grupo != 3)) {
                return false;
            }
            primero = false;
            grupo = 0;
            continue;
        }
        sinMiles += entero[i];
        ++grupo;
    }
    if (!primero && grupo != 3) {
        return false;
    }
    if (coma != std::string_view::npos) {
        sinMiles += texto.substr(coma);
    }
    return true;
}

// The whole of `texto` as a plain decimal of at most kCifrasDecimalExacto
// digits ("-33.4521", "6297582.109") with `separador`, in one pass: the value
// that EscanearNumero and ValorDe give, the common case of every file.
bool DecimalLlano(std::string_view texto, char separador, double& valor, bool& signo)
{
    const char* p = texto.data();
    const char* const fin = p + texto.size();
    bool negativo = false;
    signo = p != fin && (*p == '-' || *p == '+');
    if (signo) {
        negativo = *p == '-';
        ++p;
    }
    // The digits before the separator, then those after it.
    const auto digito = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    std::uint64_t entero = 0;
    const char* const inicio = p;
    for (; p != fin && digito(*p) <= 9; ++p) {
        entero = entero * 10 + digito(*p);
    }
    int cifras = static_cast<int>(p - inicio);
    int decimales = 0;
    if (p != fin && *p == separador) {
        const char* const fraccion = ++p;
        for (; p != fin && digito(*p) <= 9; ++p) {
            entero = entero * 10 + digito(*p);
        }
        decimales = static_cast<int>(p - fraccion);
        cifras += decimales;
    }
    if (p != fin || cifras == 0 || cifras > kCifrasDecimalExacto) {
        return false;
    }
    valor = ValorDecimalExacto(entero, decimales, negativo);
    return true;
}

char CaracterSeparador(SeparadorDecimal separador)
{
    return separador == SeparadorDecimal::Coma ? ',' : '.';
}

// --- Sexagesimal components ---------------------------------------------------------

enum class Unidad : std::uint8_t { Ninguna, Grados, Minutos, Segundos };
enum class Hemisferio : std::uint8_t { Ninguno, Sur, Norte, Oeste, Este };

// A number with its mark, or a hemisphere letter, and where it stands: from
// byte `Inicio` of field `CampoInicio` to byte `Fin` of field `CampoFin` (a
// mark may stand in the field after its number).
struct Componente {
    std::size_t CampoInicio = 0;
    std::size_t Inicio = 0;
    std::size_t CampoFin = 0;
    std::size_t Fin = 0;
    bool EsHemisferio = false;
    Hemisferio Letra = Hemisferio::Ninguno;
    Unidad Marca = Unidad::Ninguna;
    double Valor = 0.0;
    bool Negativo = false;
    bool Signo = false;
    bool Entero = true;
};

// The mark at the start of `texto` and its length in bytes; the double
// apostrophe is the seconds' mark.
std::pair<Unidad, std::size_t> MarcaEn(std::string_view texto)
{
    struct Marca {
        std::string_view Texto;
        Unidad Cual;
    };
    static constexpr std::array<Marca, 12> kMarcas{{
        {"''", Unidad::Segundos},
        {"\xE2\x80\xB2\xE2\x80\xB2", Unidad::Segundos},  // ′′
        {"\xE2\x80\x99\xE2\x80\x99", Unidad::Segundos},  // ’’
        {"\"", Unidad::Segundos},
        {"\xE2\x80\xB3", Unidad::Segundos},  // ″
        {"\xE2\x80\x9D", Unidad::Segundos},  // ”
        {"'", Unidad::Minutos},
        {"\xE2\x80\xB2", Unidad::Minutos},  // ′
        {"\xE2\x80\x99", Unidad::Minutos},  // ’
        {"\xC2\xB0", Unidad::Grados},       // °
        {"\xC2\xBA", Unidad::Grados},       // º
        {"\xCB\x9A", Unidad::Grados},       // ˚, the ring above that some fonts give for °
    }};
    for (const Marca& marca : kMarcas) {
        if (texto.starts_with(marca.Texto)) {
            return {marca.Cual, marca.Texto.size()};
        }
    }
    return {Unidad::Ninguna, 0};
}

// A hemisphere word, whole: S, Sur, N, Norte, O, W, Oeste, E, Este, in any case.
Hemisferio HemisferioDe(std::string_view palabra)
{
    struct Palabra {
        std::string_view Texto;
        Hemisferio Cual;
    };
    static constexpr std::array<Palabra, 9> kPalabras{{
        {"s", Hemisferio::Sur},
        {"sur", Hemisferio::Sur},
        {"n", Hemisferio::Norte},
        {"norte", Hemisferio::Norte},
        {"o", Hemisferio::Oeste},
        {"w", Hemisferio::Oeste},
        {"oeste", Hemisferio::Oeste},
        {"e", Hemisferio::Este},
        {"este", Hemisferio::Este},
    }};
    for (const Palabra& p : kPalabras) {
        if (IgualSinMayusculas(palabra, p.Texto)) {
            return p.Cual;
        }
    }
    return Hemisferio::Ninguno;
}

std::size_t FinLetras(std::string_view texto, std::size_t i)
{
    while (i < texto.size() && EsLetra(texto[i])) {
        ++i;
    }
    return i;
}

// The components of a sexagesimal text, in order, and its fields.
struct Componentes {
    static constexpr std::size_t kMaximo = 24;
    std::array<Componente, kMaximo> Lista;
    std::size_t Cuantos = 0;
    std::span<const std::string_view> Campos;

    // The text from the start of `desde` to the end of `hasta`, as written
    // (fields joined by one blank).
    std::string Tramo(const Componente& desde, const Componente& hasta) const
    {
        std::string tramo;
        for (std::size_t k = desde.CampoInicio; k <= hasta.CampoFin; ++k) {
            const std::size_t inicio = k == desde.CampoInicio ? desde.Inicio : 0;
            const std::size_t fin = k == hasta.CampoFin ? hasta.Fin : Campos[k].size();
            if (!tramo.empty()) {
                tramo += ' ';
            }
            tramo += Campos[k].substr(inicio, fin - inicio);
        }
        return tramo;
    }
    std::string Texto(const Componente& componente) const { return Tramo(componente, componente); }
};

// Cuts field `indice` into components, after those already in `lista`.
// False when the field holds anything else, or more components than fit.
bool CortarCampo(std::size_t indice, Componentes& lista)
{
    const std::string_view campo = lista.Campos[indice];
    const auto agregar = [&lista](const Componente& componente) {
        if (lista.Cuantos == Componentes::kMaximo) {
            return false;
        }
        lista.Lista[lista.Cuantos++] = componente;
        return true;
    };
    std::size_t i = 0;
    // A mark alone at the start of a field belongs to the number before it:
    // "33 °".
    if (const auto [marca, largo] = MarcaEn(campo); marca != Unidad::Ninguna) {
        if (lista.Cuantos == 0 || lista.Lista[lista.Cuantos - 1].EsHemisferio ||
            lista.Lista[lista.Cuantos - 1].Marca != Unidad::Ninguna) {
            return false;
        }
        Componente& anterior = lista.Lista[lista.Cuantos - 1];
        anterior.Marca = marca;
        anterior.CampoFin = indice;
        anterior.Fin = largo;
        i = largo;
    }
    bool trasMarca = i > 0;
    while (i < campo.size()) {
        const std::string_view resto = campo.substr(i);
        const Cifras cifras = EscanearNumero(resto, true, true);
        if (cifras.Longitud > 0) {
            Componente numero;
            numero.Valor = ValorDe(cifras, resto);
            numero.Negativo = cifras.Negativo;
            numero.Signo = cifras.Signo;
            numero.Entero = !cifras.Fraccion;
            std::size_t j = i + cifras.Longitud;
            const auto [marca, largo] = MarcaEn(campo.substr(j));
            if (marca != Unidad::Ninguna) {
                numero.Marca = marca;
                j += largo;
            } else if (j < campo.size() && EsLetra(campo[j])) {
                // A letter right after the number: a whole hemisphere word
                // of more than one letter ("8sur"), else the letter marks
                // d, m and s, else a hemisphere letter.
                const std::size_t fin = FinLetras(campo, j);
                const std::string_view palabra = campo.substr(j, fin - j);
                const bool palabraLarga = palabra.size() > 1 && HemisferioDe(palabra) != Hemisferio::Ninguno;
                if (!palabraLarga) {
                    const char letra = campo[j];
                    numero.Marca = letra == 'd'   ? Unidad::Grados
                                   : letra == 'm' ? Unidad::Minutos
                                   : letra == 's' ? Unidad::Segundos
                                                  : Unidad::Ninguna;
                    j += numero.Marca != Unidad::Ninguna ? 1 : 0;
                }
            }
            numero.CampoInicio = numero.CampoFin = indice;
            numero.Inicio = i;
            numero.Fin = j;
            if (!agregar(numero)) {
                return false;
            }
            trasMarca = numero.Marca != Unidad::Ninguna;
            i = j;
            continue;
        }
        if (EsLetra(campo[i])) {
            const std::size_t fin = FinLetras(campo, i);
            const Hemisferio letra = HemisferioDe(campo.substr(i, fin - i));
            if (letra == Hemisferio::Ninguno) {
                return false;
            }
            // After an unmarked number the letter ends the field: "1e1" is
            // no coordinate. At the start of a field or after a mark a
            // number may follow: "S33°", "27'S70°".
            if (fin < campo.size() && i > 0 && !trasMarca) {
                return false;
            }
            Componente hemisferio;
            hemisferio.EsHemisferio = true;
            hemisferio.Letra = letra;
            hemisferio.CampoInicio = hemisferio.CampoFin = indice;
            hemisferio.Inicio = i;
            hemisferio.Fin = fin;
            if (!agregar(hemisferio)) {
                return false;
            }
            trasMarca = true;
            i = fin;
            continue;
        }
        return false;
    }
    return true;
}

// A coordinate gathered from its components.
struct CoordenadaTexto {
    std::array<const Componente*, 4> Partes{};  // by Unidad
    Unidad Ultima = Unidad::Ninguna;
    const Componente* Letra = nullptr;
    const Componente* Primero = nullptr;
    const Componente* Postrero = nullptr;

    bool Vacia() const { return Primero == nullptr; }
    bool SinNumeros() const { return Ultima == Unidad::Ninguna; }
    void Anotar(const Componente& componente)
    {
        if (Primero == nullptr) {
            Primero = &componente;
        }
        Postrero = &componente;
    }
};

constexpr std::string_view kSurYOeste =
    "Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva S o Sur, "
    "o ninguna letra, y la longitud O, W u Oeste, o ninguna letra";

std::string_view NombreUnidad(Unidad unidad)
{
    switch (unidad) {
    case Unidad::Grados: return "los grados";
    case Unidad::Minutos: return "los minutos";
    case Unidad::Segundos: return "los segundos";
    case Unidad::Ninguna: break;
    }
    return "";
}

std::string LetraSola(const Componentes& componentes, const Componente& letra)
{
    return "la letra de hemisferio " + Cita(componentes.Texto(letra)) +
           " no acompaña a ningún número: va tras los grados, minutos y segundos de su coordenada";
}

// Gathers the components into coordinates; up to three are kept, so that a
// third can be refused by name.
LecturaCoordenada Reunir(const Componentes& componentes, std::array<CoordenadaTexto, 3>& coordenadas,
                         std::size_t& cuantas)
{
    cuantas = 0;
    CoordenadaTexto actual;
    const auto cerrar = [&] {
        if (!actual.Vacia()) {
            if (cuantas < coordenadas.size()) {
                coordenadas[cuantas] = actual;
            }
            ++cuantas;
        }
        actual = CoordenadaTexto();
    };
    // The hemisphere letters stand before their numbers when the text begins
    // with one and does not end with one.
    const bool prefijos = componentes.Cuantos > 0 && componentes.Lista[0].EsHemisferio &&
                          !componentes.Lista[componentes.Cuantos - 1].EsHemisferio;
    for (std::size_t k = 0; k < componentes.Cuantos; ++k) {
        const Componente& c = componentes.Lista[k];
        const bool sigueNumero = k + 1 < componentes.Cuantos && !componentes.Lista[k + 1].EsHemisferio;
        if (c.EsHemisferio) {
            if (actual.SinNumeros()) {
                // Before any number of its coordinate: the letter leads it,
                // as the first letter of the text did.
                if (actual.Letra != nullptr || !sigueNumero || !prefijos) {
                    return Rechazo(LetraSola(componentes, c));
                }
                actual.Letra = &c;
                actual.Anotar(c);
                continue;
            }
            if (prefijos) {
                // It leads the next coordinate.
                cerrar();
                if (!sigueNumero) {
                    return Rechazo(LetraSola(componentes, c));
                }
                actual.Letra = &c;
                actual.Anotar(c);
                continue;
            }
            if (actual.Letra != nullptr) {
                return Rechazo("la coordenada " + Cita(componentes.Tramo(*actual.Primero, c)) +
                               " tiene dos letras de hemisferio");
            }
            actual.Letra = &c;
            actual.Anotar(c);
            cerrar();
            continue;
        }
        Unidad unidad = c.Marca;
        if (unidad == Unidad::Ninguna) {
            if (actual.Ultima == Unidad::Segundos) {
                cerrar();
            }
            unidad = actual.Ultima == Unidad::Ninguna ? Unidad::Grados
                                                      : static_cast<Unidad>(static_cast<int>(actual.Ultima) + 1);
        } else if (unidad == Unidad::Grados) {
            if (!actual.SinNumeros()) {
                cerrar();
            }
        } else if (actual.SinNumeros()) {
            return Rechazo(Cita(componentes.Texto(c)) + " no tiene grados delante: una coordenada empieza por sus grados");
        } else if (unidad <= actual.Ultima) {
            return Rechazo("en " + Cita(componentes.Tramo(*actual.Primero, c)) + " " +
                           std::string(NombreUnidad(unidad)) + " van tras " + std::string(NombreUnidad(actual.Ultima)) +
                           ": el orden es grados, minutos y segundos");
        }
        if (c.Signo && unidad != Unidad::Grados) {
            return Rechazo(Cita(componentes.Texto(c)) + " lleva signo: solo los grados pueden llevarlo");
        }
        actual.Partes[static_cast<std::size_t>(unidad)] = &c;
        actual.Ultima = unidad;
        actual.Anotar(c);
    }
    cerrar();
    return Aceptacion();
}

// The angle of one gathered coordinate, checked.
LecturaCoordenada Angulo(const Componentes& componentes, const CoordenadaTexto& coordenada, Coordenada cual,
                         AnguloLeido& angulo)
{
    const std::string texto = componentes.Tramo(*coordenada.Primero, *coordenada.Postrero);
    const bool latitud = cual == Coordenada::Latitud;
    const Componente* grados = coordenada.Partes[static_cast<std::size_t>(Unidad::Grados)];
    const Componente* minutos = coordenada.Partes[static_cast<std::size_t>(Unidad::Minutos)];
    const Componente* segundos = coordenada.Partes[static_cast<std::size_t>(Unidad::Segundos)];
    if (coordenada.Letra != nullptr) {
        const Hemisferio letra = coordenada.Letra->Letra;
        if (letra == Hemisferio::Norte || letra == Hemisferio::Este) {
            return Rechazo(Cita(componentes.Texto(*coordenada.Letra)) + ": " + std::string(kSurYOeste));
        }
        if (latitud && letra == Hemisferio::Oeste) {
            return Rechazo(Cita(texto) + " es una longitud: la latitud va primero");
        }
        if (!latitud && letra == Hemisferio::Sur) {
            return Rechazo(Cita(texto) + " es una latitud: la longitud va tras la latitud");
        }
    }
    // The units smaller than the last one given must follow whole numbers.
    if ((minutos != nullptr || segundos != nullptr) && !grados->Entero) {
        return Rechazo("los grados " + Cita(componentes.Texto(*grados)) +
                       " deben ser un número entero cuando los siguen minutos o segundos");
    }
    if (segundos != nullptr && minutos != nullptr && !minutos->Entero) {
        return Rechazo("los minutos " + Cita(componentes.Texto(*minutos)) +
                       " deben ser un número entero cuando los siguen segundos");
    }
    const double g = std::fabs(grados->Valor);
    const double m = minutos != nullptr ? minutos->Valor : 0.0;
    const double s = segundos != nullptr ? segundos->Valor : 0.0;
    if (grados->Entero && (minutos == nullptr || minutos->Entero)) {
        // The window's angle and the window's checks, in the order of its
        // boxes; once they pass, the conversions are defined.
        const std::array<double, 3> valores{g, m, s};
        for (std::int16_t caja = 0; caja < 3; ++caja) {
            const ComprobacionEntrada comprobacion = ComprobarEntrada(cual, caja, valores[static_cast<std::size_t>(caja)]);
            if (!comprobacion.Aceptado) {
                return Rechazo(std::string(comprobacion.Mensaje));
            }
        }
        angulo.Sexagesimal = true;
        angulo.Angulo = {static_cast<std::int16_t>(g), static_cast<std::int16_t>(m), SimplePrecision(s)};
        angulo.Grados = GradosDecimales(angulo.Angulo);
        return Aceptacion();
    }
    if (!(m < 60.0)) {
        return Rechazo(std::string(kMensajeMinutos));
    }
    if (!(s < 60.0)) {
        return Rechazo(std::string(kMensajeSegundos));
    }
    angulo.Sexagesimal = false;
    angulo.Angulo = {};
    angulo.Grados = g + m / 60.0 + s / 3600.0;
    return Aceptacion();
}

// The components of all the fields; false when one of them holds anything
// else, and then `malo` is that field.
bool CortarCampos(std::span<const std::string_view> campos, Componentes& componentes, std::string_view& malo)
{
    componentes.Cuantos = 0;
    componentes.Campos = campos;
    for (std::size_t k = 0; k < campos.size(); ++k) {
        if (!CortarCampo(k, componentes)) {
            malo = campos[k];
            return false;
        }
    }
    return true;
}

LecturaCoordenada NoEsCoordenada(std::string_view campo)
{
    return Rechazo(Cita(campo) + " no es una coordenada en grados, minutos y segundos");
}

// --- Decimal degrees -----------------------------------------------------------

// The hemisphere and the sign of a decimal coordinate, turned into degrees
// south or west.
LecturaCoordenada SentidoDecimal(std::string_view texto, double valor, bool signo, Hemisferio letra,
                                 std::string_view textoLetra, Coordenada cual, double& grados)
{
    const bool latitud = cual == Coordenada::Latitud;
    if (letra == Hemisferio::Norte || letra == Hemisferio::Este) {
        return Rechazo(Cita(textoLetra) + ": " + std::string(kSurYOeste));
    }
    if (latitud && letra == Hemisferio::Oeste) {
        return Rechazo(Cita(texto) + " es una longitud: la latitud va primero");
    }
    if (!latitud && letra == Hemisferio::Sur) {
        return Rechazo(Cita(texto) + " es una latitud: la longitud va tras la latitud");
    }
    if (letra != Hemisferio::Ninguno) {
        if (signo) {
            return Rechazo(Cita(texto) + " lleva signo y letra de hemisferio: escriba solo uno de los dos");
        }
        grados = valor;
        return Aceptacion();
    }
    if (valor > 0.0 || (signo && !std::signbit(valor))) {
        std::string mensaje = Cita(texto);
        mensaje += latitud ? " sin letra de hemisferio es una latitud norte"
                           : " sin letra de hemisferio es una longitud este";
        mensaje += ": Chile continental está al sur y al oeste; escriba el número negativo o con ";
        mensaje += latitud ? "S" : "O";
        return Rechazo(mensaje);
    }
    grados = -valor;
    return Aceptacion();
}

// One decimal coordinate from the fields at `i`, which it moves past its
// number, its "°" and its hemisphere letter.
LecturaCoordenada GradosEnCampos(std::span<const std::string_view> campos, std::size_t& i, Coordenada cual,
                                 SeparadorDecimal separador, double& grados)
{
    const std::size_t desde = i;
    const std::string_view campo = campos[i++];
    // A plain number, with no "°" or letter after it in its field or the next.
    double llano = 0.0;
    bool signo = false;
    if (DecimalLlano(campo, CaracterSeparador(separador), llano, signo) &&
        (i == campos.size() || EmpiezaComoNumero(campos[i]))) {
        return SentidoDecimal(campo, llano, signo, Hemisferio::Ninguno, {}, cual, grados);
    }
    // The number: the longest start of the field made of the characters of numbers.
    std::size_t fin = 0;
    while (fin < campo.size() && (EsDigito(campo[fin]) || campo[fin] == '.' || campo[fin] == ',' ||
                                  campo[fin] == '+' || campo[fin] == '-')) {
        ++fin;
    }
    double valor = 0.0;
    bool porComa = false;
    if (fin == 0 || !LeerDecimal(campo.substr(0, fin), separador, false, valor, porComa)) {
        std::string mensaje = Cita(campo) + " no es un número de grados decimales";
        if (porComa) {
            mensaje += " (el separador decimal es el punto)";
        } else if (separador == SeparadorDecimal::Coma && campo.substr(0, fin).find('.') != std::string_view::npos) {
            mensaje += " (el separador decimal es la coma)";
        }
        return Rechazo(mensaje, porComa);
    }
    // Then a "°" and a hemisphere letter, each attached or in a field of its own.
    std::string_view resto = campo.substr(fin);
    const auto esGrado = [](std::string_view texto) {
        const auto [marca, largo] = MarcaEn(texto);
        return marca == Unidad::Grados ? largo : std::size_t{0};
    };
    if (const std::size_t largo = esGrado(resto); largo > 0) {
        resto.remove_prefix(largo);
    } else if (resto.empty() && i < campos.size() && esGrado(campos[i]) == campos[i].size() && !campos[i].empty()) {
        ++i;
    }
    Hemisferio letra = Hemisferio::Ninguno;
    std::string_view textoLetra;
    if (!resto.empty()) {
        letra = HemisferioDe(resto);
        if (letra == Hemisferio::Ninguno) {
            for (std::size_t k = 0; k < resto.size(); ++k) {
                const Unidad marca = MarcaEn(resto.substr(k)).first;
                if (marca == Unidad::Minutos || marca == Unidad::Segundos) {
                    return Rechazo(Cita(campo) + " tiene minutos o segundos: no es un número de grados decimales");
                }
            }
            return Rechazo(Cita(campo) + " no es un número de grados decimales");
        }
        textoLetra = resto;
    } else if (i < campos.size() && HemisferioDe(campos[i]) != Hemisferio::Ninguno) {
        textoLetra = campos[i];
        letra = HemisferioDe(campos[i++]);
    }
    return SentidoDecimal(Unidos(campos.subspan(desde, i - desde)), valor, campo[0] == '+' || campo[0] == '-', letra,
                          textoLetra, cual, grados);
}

// --- Grid --------------------------------------------------------------------------

// The shortest text that reads back as `valor`, without an exponent while
// it fits in a short field (a northing of 4400000 as it is, not 4.4e+06);
// a value of sixty or more digits, which no grid holds, with its exponent.
std::string Metros(double valor)
{
    char texto[64];
    auto [fin, error] = CifrasCortasFijas(texto, texto + sizeof texto, valor);
    if (error != std::errc()) {
        fin = CifrasCortas(texto, texto + sizeof texto, valor).ptr;
    }
    return std::string(texto, fin);
}

bool EsLetraMetros(std::string_view texto)
{
    return texto == "m" || texto == "M";
}

}  // namespace

bool EmpiezaComoNumero(std::string_view Texto)
{
    std::size_t i = 0;
    if (i < Texto.size() && (Texto[i] == '+' || Texto[i] == '-')) {
        ++i;
    }
    if (i < Texto.size() && (Texto[i] == '.' || Texto[i] == ',')) {
        ++i;
    }
    return i < Texto.size() && EsDigito(Texto[i]);
}

bool LeerDecimal(std::string_view Texto, SeparadorDecimal Separador, bool Miles, double& Valor, bool& PorComa)
{
    PorComa = false;
    const bool coma = Separador == SeparadorDecimal::Coma;
    std::string sinMiles;
    std::string_view texto = Texto;
    if (coma && Miles && texto.find('.') != std::string_view::npos) {
        if (!QuitarMiles(texto, sinMiles)) {
            return false;
        }
        texto = sinMiles;
    }
    const Cifras cifras = EscanearNumero(texto, !coma, coma, true);
    if (cifras.Longitud == 0 || cifras.Longitud != texto.size()) {
        if (!coma && Texto.find(',') != std::string_view::npos) {
            double valor = 0.0;
            bool nada = false;
            PorComa = LeerDecimal(Texto, SeparadorDecimal::Coma, true, valor, nada);
        }
        return false;
    }
    Valor = ValorDe(cifras, texto);
    return true;
}

bool TieneMarcasSexagesimales(std::span<const std::string_view> Campos)
{
    // Each field on its own: one that holds anything else is passed over.
    Componentes componentes;
    componentes.Campos = Campos;
    for (std::size_t k = 0; k < Campos.size(); ++k) {
        const std::size_t antes = componentes.Cuantos;
        if (!CortarCampo(k, componentes)) {
            componentes.Cuantos = antes;
        }
    }
    for (std::size_t k = 0; k < componentes.Cuantos; ++k) {
        if (componentes.Lista[k].EsHemisferio || componentes.Lista[k].Marca != Unidad::Ninguna) {
            return true;
        }
    }
    return false;
}

LecturaCoordenada LeerAnguloEnPartes(const std::array<std::string_view, 3>& Partes, Coordenada Cual,
                                     SeparadorDecimal Separador, AnguloLeido& Angulo_, std::size_t& Parte)
{
    static constexpr std::array<std::string_view, 3> kNombres{"los grados", "los minutos", "los segundos"};
    std::array<double, 3> valores{};
    for (Parte = 0; Parte < 3; ++Parte) {
        const std::string_view texto = Partes[Parte];
        bool porComa = false;
        if (texto.empty()) {
            return Rechazo("está vacía");
        }
        if (!LeerDecimal(texto, Separador, false, valores[Parte], porComa)) {
            std::string mensaje = Cita(texto) + " no es un número";
            if (porComa) {
                mensaje += " (el separador decimal es el punto)";
            } else if (Separador == SeparadorDecimal::Coma && texto.find('.') != std::string_view::npos) {
                mensaje += " (el separador decimal es la coma)";
            }
            return Rechazo(mensaje, porComa);
        }
        // The degrees and the minutes are whole numbers, as in the window's boxes.
        if (Parte < 2 && valores[Parte] != std::floor(valores[Parte])) {
            return Rechazo(std::string(kNombres[Parte]) + " " + Cita(texto) + " deben ser un número entero");
        }
    }
    for (Parte = 0; Parte < 3; ++Parte) {
        const ComprobacionEntrada comprobacion =
            ComprobarEntrada(Cual, static_cast<std::int16_t>(Parte), valores[Parte]);
        if (!comprobacion.Aceptado) {
            return Rechazo(std::string(comprobacion.Mensaje));
        }
    }
    Angulo_.Sexagesimal = true;
    Angulo_.Angulo = {static_cast<std::int16_t>(valores[0]), static_cast<std::int16_t>(valores[1]),
                      SimplePrecision(valores[2])};
    Angulo_.Grados = GradosDecimales(Angulo_.Angulo);
    return Aceptacion();
}

LecturaCoordenada LeerAnguloSexagesimal(std::string_view Texto, Coordenada Cual, AnguloLeido& Angulo_)
{
    const Campos campos = Partir(Texto);
    if (campos.Cuantos == 0) {
        return Rechazo("está vacía");
    }
    Componentes componentes;
    std::string_view malo;
    if (campos.Demasiados || !CortarCampos(campos.Vista(), componentes, malo)) {
        return NoEsCoordenada(campos.Demasiados ? Texto : malo);
    }
    std::array<CoordenadaTexto, 3> coordenadas;
    std::size_t cuantas = 0;
    LecturaCoordenada reunion = Reunir(componentes, coordenadas, cuantas);
    if (!reunion.Aceptada) {
        return reunion;
    }
    if (cuantas != 1) {
        return Rechazo(Cita(Texto) + " tiene más de una coordenada");
    }
    return Angulo(componentes, coordenadas[0], Cual, Angulo_);
}

LecturaCoordenada LeerPosicionSexagesimal(std::span<const std::string_view> Campos, PosicionLeida& Posicion)
{
    Componentes componentes;
    std::string_view malo;
    if (!CortarCampos(Campos, componentes, malo)) {
        return NoEsCoordenada(malo);
    }
    std::array<CoordenadaTexto, 3> coordenadas;
    std::size_t cuantas = 0;
    LecturaCoordenada reunion = Reunir(componentes, coordenadas, cuantas);
    if (!reunion.Aceptada) {
        return reunion;
    }
    if (cuantas == 0) {
        return Rechazo("no hay ninguna coordenada");
    }
    if (cuantas == 1) {
        // A lone longitude says so itself.
        const Componente* letra = coordenadas[0].Letra;
        if (letra != nullptr && letra->Letra == Hemisferio::Oeste) {
            return Rechazo("falta la latitud delante de la longitud " + Cita(componentes.Tramo(*coordenadas[0].Primero, *coordenadas[0].Postrero)));
        }
        return Rechazo("falta la longitud tras la latitud " + Cita(componentes.Tramo(*coordenadas[0].Primero, *coordenadas[0].Postrero)));
    }
    if (cuantas > 2) {
        return Rechazo("sobra " + Cita(componentes.Tramo(*coordenadas[2].Primero, *coordenadas[2].Postrero)) + " tras la latitud y la longitud");
    }
    LecturaCoordenada lectura = Angulo(componentes, coordenadas[0], Coordenada::Latitud, Posicion.Latitud);
    if (!lectura.Aceptada) {
        return lectura;
    }
    return Angulo(componentes, coordenadas[1], Coordenada::Longitud, Posicion.Longitud);
}

LecturaCoordenada LeerGradosDecimales(std::string_view Texto, Coordenada Cual, SeparadorDecimal Separador,
                                      double& Grados)
{
    const Campos campos = Partir(Texto);
    if (campos.Cuantos == 0) {
        return Rechazo("está vacía");
    }
    if (campos.Demasiados) {
        return Rechazo(Cita(Texto) + " no es un número de grados decimales");
    }
    std::size_t i = 0;
    LecturaCoordenada lectura = GradosEnCampos(campos.Vista(), i, Cual, Separador, Grados);
    if (lectura.Aceptada && i != campos.Cuantos) {
        return Rechazo(Cita(Texto) + " no es un número de grados decimales");
    }
    return lectura;
}

LecturaCoordenada LeerPosicionDecimal(std::span<const std::string_view> Campos, SeparadorDecimal Separador,
                                      double& Latitud, double& Longitud)
{
    if (Campos.empty()) {
        return Rechazo("no hay ninguna coordenada");
    }
    std::size_t i = 0;
    LecturaCoordenada lectura = GradosEnCampos(Campos, i, Coordenada::Latitud, Separador, Latitud);
    if (!lectura.Aceptada) {
        return lectura;
    }
    if (i == Campos.size()) {
        return Rechazo("falta la longitud tras la latitud " + Cita(Unidos(Campos)));
    }
    lectura = GradosEnCampos(Campos, i, Coordenada::Longitud, Separador, Longitud);
    if (!lectura.Aceptada) {
        return lectura;
    }
    if (i != Campos.size()) {
        return Rechazo("sobra " + Cita(Unidos(Campos.subspan(i))) + " tras la latitud y la longitud");
    }
    return Aceptacion();
}

LecturaCoordenada LeerZonaUtm(std::string_view Texto, std::int16_t& Zona)
{
    std::size_t i = 0;
    int zona = 0;
    while (i < Texto.size() && EsDigito(Texto[i])) {
        zona = std::min(zona * 10 + (Texto[i] - '0'), 1000);
        ++i;
    }
    const std::string_view letra = Texto.substr(i);
    if (i == 0 || (!letra.empty() && !IgualSinMayusculas(letra, "s") && !IgualSinMayusculas(letra, "n"))) {
        return Rechazo(Cita(Texto) + " no es una zona UTM: se espera su número, de 1 a 60, con S o sin ella");
    }
    if (zona < 1 || zona > 60) {
        return Rechazo("la zona " + Cita(Texto) + " no existe: las zonas UTM van de 1 a 60");
    }
    if (IgualSinMayusculas(letra, "n")) {
        return Rechazo("la zona " + Cita(Texto) +
                       " es del hemisferio norte: Chile continental está en el hemisferio sur (18S, 19S)");
    }
    Zona = static_cast<std::int16_t>(zona);
    return Aceptacion();
}

LecturaCoordenada LeerMetros(std::string_view Texto, SeparadorDecimal Separador, double& Metros_)
{
    bool signo = false;
    if (DecimalLlano(Texto, CaracterSeparador(Separador), Metros_, signo)) {
        return Aceptacion();
    }
    std::string_view numero = Texto;
    // An "m" after the number, with a blank before it or without.
    const std::size_t ultimo = numero.find_last_not_of(" \t");
    if (ultimo != std::string_view::npos && EsLetraMetros(numero.substr(ultimo, 1))) {
        numero = numero.substr(0, ultimo);
    }
    while (!numero.empty() && EsBlanco(numero.back())) {
        numero.remove_suffix(1);
    }
    while (!numero.empty() && EsBlanco(numero.front())) {
        numero.remove_prefix(1);
    }
    if (numero.empty()) {
        return Rechazo(Texto.find_first_not_of(" \t") == std::string_view::npos ? "está vacía"
                                                                              : Cita(Texto) + " no es un número de metros");
    }
    bool porComa = false;
    if (!LeerDecimal(numero, Separador, true, Metros_, porComa)) {
        std::string mensaje = Cita(Texto) + " no es un número de metros";
        if (porComa) {
            mensaje += " (el separador decimal es el punto)";
        } else if (Separador == SeparadorDecimal::Coma && numero.find('.') != std::string_view::npos) {
            mensaje += " (el separador decimal es la coma, y el punto separa los miles de tres en tres)";
        }
        return Rechazo(mensaje, porComa);
    }
    return Aceptacion();
}

LecturaCoordenada ComprobarCuadricula(double Norte, double Este)
{
    if (Norte < kNorteSospechoso && Este > kNorteSospechoso) {
        LecturaCoordenada rechazo =
            Rechazo("el norte (" + Metros(Norte) + ") y el este (" + Metros(Este) +
                    ") parecen intercambiados: en Chile continental el norte pasa de 1000000 m y el este no llega");
        rechazo.Pista = PistaLectura::Intercambiados;
        return rechazo;
    }
    if (!(Norte > 0.0 && Norte < kNorteMaximo)) {
        return Rechazo("el norte (" + Metros(Norte) +
                       ") debe estar entre 0 y 10000000 m: es del hemisferio sur, contado desde 10000000 m en el "
                       "ecuador");
    }
    return Aceptacion();
}

LecturaCoordenada LeerPosicionUtm(std::span<const std::string_view> Campos, SeparadorDecimal Separador, bool EsteNorte,
                                  CuadriculaLeida& Cuadricula)
{
    std::size_t i = 0;
    if (Campos.empty()) {
        return Rechazo("no hay ninguna coordenada");
    }
    // "19 S": the letter in a field of its own joins its zone.
    const std::string_view campoZona = Campos[i++];
    std::string zonaConLetra;
    std::string_view zona = campoZona;
    if (i < Campos.size() && (IgualSinMayusculas(Campos[i], "s") || IgualSinMayusculas(Campos[i], "n")) &&
        !campoZona.empty() && EsDigito(campoZona.back())) {
        zonaConLetra.assign(campoZona);
        zonaConLetra += Campos[i++];
        zona = zonaConLetra;
    }
    LecturaCoordenada lectura = LeerZonaUtm(zona, Cuadricula.Zona);
    if (!lectura.Aceptada) {
        return lectura;
    }
    std::array<double, 2> metros{};
    const std::array<std::string_view, 2> nombres =
        EsteNorte ? std::array<std::string_view, 2>{"el este", "el norte"}
                  : std::array<std::string_view, 2>{"el norte", "el este"};
    for (std::size_t k = 0; k < 2; ++k) {
        if (i == Campos.size()) {
            return Rechazo("falta " + std::string(nombres[k]) + " tras " + Cita(Unidos(Campos)));
        }
        const std::string_view campo = Campos[i++];
        if (i < Campos.size() && EsLetraMetros(Campos[i])) {
            ++i;
        }
        lectura = LeerMetros(campo, Separador, metros[k]);
        if (!lectura.Aceptada) {
            lectura.Mensaje = std::string(nombres[k]) + ": " + lectura.Mensaje;
            return lectura;
        }
    }
    if (i != Campos.size()) {
        return Rechazo("sobra " + Cita(Unidos(Campos.subspan(i))) + " tras la zona, el norte y el este");
    }
    Cuadricula.Norte = EsteNorte ? metros[1] : metros[0];
    Cuadricula.Este = EsteNorte ? metros[0] : metros[1];
    return ComprobarCuadricula(Cuadricula.Norte, Cuadricula.Este);
}

}  // namespace kestrova
