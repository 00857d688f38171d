#include "ComprobacionEntrada.h"

#include "ErrorCalculo.h"
#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace kestrova {
namespace {

TEST(ComprobarEntrada, AcceptsEachBoxsRangeAndNamesTheRefusedField)
{
    const Coordenada lat = Coordenada::Latitud;
    const Coordenada lon = Coordenada::Longitud;
    struct Caso {
        Coordenada cual;
        std::int16_t index;
        const char* texto;         // as typed or pasted, read with LeerNumero
        std::string_view mensaje;  // empty: accepted
    };
    const Caso casos[] = {
        // Degrees: inclusive ranges; the nearest whole number, halves to even.
        {lat, 0, "16", kMensajeLatitud},
        {lat, 0, "17", ""},
        {lat, 0, "60", ""},
        {lat, 0, "61", kMensajeLatitud},
        {lat, 0, "", kMensajeLatitud},
        {lat, 0, "16.5", kMensajeLatitud},
        {lat, 0, "16.6", ""},
        {lat, 0, "60.5", ""},
        {lat, 0, "60.6", kMensajeLatitud},
        {lat, 0, "40000", kMensajeLatitud},  // beyond 16 bits
        {lat, 0, "9E999", kMensajeLatitud},
        {lon, 0, "65", kMensajeLongitud},
        {lon, 0, "66", ""},
        {lon, 0, "75", ""},
        {lon, 0, "76", kMensajeLongitud},
        {lon, 0, "65.5", ""},
        {lon, 0, "75.5", kMensajeLongitud},
        {lon, 0, "17", kMensajeLongitud},
        {lat, 0, "70", kMensajeLatitud},
        // Minutes, the same for both coordinates.
        {lat, 1, "", ""},
        {lat, 1, "0", ""},
        {lon, 1, "59", ""},
        {lat, 1, "60", kMensajeMinutos},
        {lon, 1, "60", kMensajeMinutos},
        {lat, 1, "-1", kMensajeMinutos},
        {lat, 1, ".5", ""},
        {lat, 1, "-.5", ""},
        {lat, 1, "-0.6", kMensajeMinutos},
        {lat, 1, "58.5", ""},
        {lat, 1, "59.5", kMensajeMinutos},
        {lon, 1, "-9E999", kMensajeMinutos},
        // Seconds, in single precision: 60 itself is refused.
        {lat, 2, "", ""},
        {lat, 2, "0", ""},
        {lon, 2, "59.9", ""},
        {lat, 2, "59.99999", ""},
        {lat, 2, "59.999999", kMensajeSegundos},  // below 60, but 60 once a float
        {lat, 2, "60", kMensajeSegundos},
        {lon, 2, "75.5", kMensajeSegundos},
        {lat, 2, "-0", ""},
        {lat, 2, "-1E-50", ""},  // -0 once a float
        {lat, 2, "-.5", kMensajeSegundos},
        {lat, 2, "9E99", kMensajeSegundos},
        {lon, 2, "-9E99", kMensajeSegundos},
        // Any other box accepts anything.
        {lat, 3, "9E999", ""},
        {lon, -1, "-5", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.cual == lat ? "latitud " : "longitud ") + std::to_string(caso.index) + " \"" +
                     caso.texto + "\"");
        const ComprobacionEntrada comprobacion = ComprobarEntrada(caso.cual, caso.index, LeerNumero(caso.texto));
        EXPECT_EQ(comprobacion.Aceptado, caso.mensaje.empty());
        EXPECT_EQ(comprobacion.Mensaje, caso.mensaje);
    }
    for (std::int16_t index = 0; index < 3; ++index) {
        EXPECT_FALSE(ComprobarEntrada(lat, index, std::nan("")).Aceptado);
    }
}

TEST(ComprobarEntrada, IsTheTestOfTheBoxesReadAsTheWindowReadsThem)
{
    // Every text of up to four characters of a number, pasted text included:
    // the check of the number read agrees with the ranges applied to the
    // 16-bit whole number of LeerGradosMinutos (none when it overflows) and to
    // the float of LeerSegundos.
    const std::string alfabeto = "0123456789.-E,";
    std::string texto;
    const auto comprobar = [&](const std::string& t) {
        std::optional<int> entero;
        try {
            entero = LeerGradosMinutos(t);
        } catch (const ErrorCalculo&) {
        }
        const float segundos = LeerSegundos(t);
        const bool esperado[2][3] = {
            {entero && *entero >= 17 && *entero <= 60, entero && *entero >= 0 && *entero <= 59,
             segundos >= 0.0f && segundos < 60.0f},
            {entero && *entero >= 66 && *entero <= 75, entero && *entero >= 0 && *entero <= 59,
             segundos >= 0.0f && segundos < 60.0f},
        };
        for (const Coordenada cual : {Coordenada::Latitud, Coordenada::Longitud}) {
            for (std::int16_t index = 0; index < 3; ++index) {
                ASSERT_EQ(ComprobarEntrada(cual, index, LeerNumero(t)).Aceptado,
                          esperado[cual == Coordenada::Latitud ? 0 : 1][index])
                    << "\"" << t << "\" " << index;
            }
        }
    };
    std::function<void(int)> recorrer = [&](int restantes) {
        comprobar(texto);
        if (restantes == 0) {
            return;
        }
        for (const char c : alfabeto) {
            texto.push_back(c);
            recorrer(restantes - 1);
            texto.pop_back();
        }
    };
    recorrer(4);
}

}  // namespace
}  // namespace kestrova
