// Sexagesimal texts: "33°27'08.003\"S", "33 27 08 S", the degrees,
// minutes and seconds of one coordinate in three texts.
//
// A sexagesimal text is first cut into components, each a number with its
// mark (or without one) or a hemisphere letter; the components are then
// gathered into coordinates: a degrees mark, or an unmarked number after the
// seconds, opens the next coordinate, and a hemisphere letter after its
// numbers closes one (before them, with no blank between, it opens one:
// "S33°27'"). An unmarked number takes the unit after the one before it.
//
// Numbers are read by the one scanner of plain decimals (EscanearDecimal,
// ValorDecimal), never by the C library's locale-dependent routines, so that
// "08,003″" gives the seconds that "08.003" gives in the window.
#include "LecturaComun.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace kestrova {

using namespace lectura;

namespace {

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
        const CifrasDecimal cifras = EscanearNumero(resto, true, true);
        if (cifras.Longitud > 0) {
            Componente numero;
            numero.Valor = ValorDecimal(cifras, resto);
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
        return RechazoNoEntero("los grados " + Cita(componentes.Texto(*grados)) +
                                   " deben ser un número entero cuando los siguen minutos o segundos",
                               ParteDeCuadro(cual, 0));
    }
    if (segundos != nullptr && minutos != nullptr && !minutos->Entero) {
        return RechazoNoEntero("los minutos " + Cita(componentes.Texto(*minutos)) +
                                   " deben ser un número entero cuando los siguen segundos",
                               ParteDeCuadro(cual, 1));
    }
    const double g = std::fabs(grados->Valor);
    const double m = minutos != nullptr ? minutos->Valor : 0.0;
    const double s = segundos != nullptr ? segundos->Valor : 0.0;
    if (grados->Entero && (minutos == nullptr || minutos->Entero)) {
        // The window's angle, checked as its boxes are.
        const ComprobacionEntrada comprobacion = ComprobarAngulo(cual, {g, m, s}, angulo.Angulo);
        if (!comprobacion.Aceptado) {
            return Rechazo(comprobacion);
        }
        angulo.Sexagesimal = true;
        angulo.Grados = GradosDecimales(angulo.Angulo);
        return Aceptacion();
    }
    // Decimal degrees or minutes: the minutes and seconds below 60.
    if (!(m < 60.0)) {
        return Rechazo({false, kMensajeMinutosSinVentana, MotivoRechazo::FueraDeRango, ParteDeCuadro(cual, 1)});
    }
    if (!(s < 60.0)) {
        return Rechazo({false, kMensajeSegundos, MotivoRechazo::FueraDeRango, ParteDeCuadro(cual, 2)});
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

}  // namespace

PuntoLeido PuntoDe(const AnguloLeido& Latitud, const AnguloLeido& Longitud)
{
    if (Latitud.Sexagesimal && Longitud.Sexagesimal) {
        return PuntoLeido::DeAngulos(Latitud.Angulo, Longitud.Angulo);
    }
    return PuntoLeido::DeGrados(Latitud.Grados, Longitud.Grados);
}

bool TieneMarcasSexagesimales(std::span<const std::string_view> Campos)
{
    // Each field on its own: one that holds anything else is passed over,
    // though a mark at its start stays with the number before it ("33 °x").
    // The first field that leaves a mark or a letter answers.
    Componentes componentes;
    componentes.Campos = Campos;
    for (std::size_t k = 0; k < Campos.size(); ++k) {
        const std::size_t antes = componentes.Cuantos;
        if (!CortarCampo(k, componentes)) {
            componentes.Cuantos = antes;
        }
        for (std::size_t j = antes > 0 ? antes - 1 : 0; j < componentes.Cuantos; ++j) {
            if (componentes.Lista[j].EsHemisferio || componentes.Lista[j].Marca != Unidad::Ninguna) {
                return true;
            }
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
            return RechazoNumero(Cita(texto) + " no es un número", porComa, Separador, texto);
        }
        // The degrees and the minutes are whole numbers, as in the window's boxes.
        if (Parte < 2 && valores[Parte] != std::floor(valores[Parte])) {
            return RechazoNoEntero(std::string(kNombres[Parte]) + " " + Cita(texto) + " deben ser un número entero",
                                   ParteDeCuadro(Cual, static_cast<std::int16_t>(Parte)));
        }
    }
    const ComprobacionEntrada comprobacion = ComprobarAngulo(Cual, valores, Angulo_.Angulo);
    if (!comprobacion.Aceptado) {
        Parte = static_cast<std::size_t>(static_cast<int>(comprobacion.Parte) -
                                         static_cast<int>(ParteDeCuadro(Cual, 0)));
        LecturaCoordenada rechazo = Rechazo(comprobacion);
        rechazo.Mensaje = MensajeSinVentana(comprobacion, valores[Parte]);
        return rechazo;
    }
    Angulo_.Sexagesimal = true;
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

}  // namespace kestrova
