// The coordinate texts that users hold: every accepted form gives the angle
// that the window's boxes give for the same digits, and every refusal says
// what is wrong with the text.
#include "LecturaCoordenadas.h"

#include "ComprobacionEntrada.h"
#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// The fields of a line, split at blanks.
std::vector<std::string_view> Campos(std::string_view texto)
{
    std::vector<std::string_view> campos;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t comienzo = texto.find_first_not_of(' ', i);
        if (comienzo == std::string_view::npos) {
            break;
        }
        const std::size_t fin = std::min(texto.find(' ', comienzo), texto.size());
        campos.push_back(texto.substr(comienzo, fin - comienzo));
        i = fin;
    }
    return campos;
}

AnguloLeido Sexagesimal(std::int16_t grados, std::int16_t minutos, const char* segundos)
{
    AnguloLeido angulo;
    angulo.Angulo = {grados, minutos, LeerSegundos(segundos)};
    angulo.Grados = GradosDecimales(angulo.Angulo);
    return angulo;
}

AnguloLeido Decimal(double grados)
{
    AnguloLeido angulo;
    angulo.Sexagesimal = false;
    angulo.Grados = grados;
    return angulo;
}

void EsperarAngulo(const AnguloLeido& leido, const AnguloLeido& esperado)
{
    EXPECT_EQ(leido.Sexagesimal, esperado.Sexagesimal);
    if (esperado.Sexagesimal) {
        EXPECT_EQ(leido.Angulo.Grados, esperado.Angulo.Grados);
        EXPECT_EQ(leido.Angulo.Minutos, esperado.Angulo.Minutos);
        EXPECT_EQ(leido.Angulo.Segundos, esperado.Angulo.Segundos);
    }
    EXPECT_EQ(leido.Grados, esperado.Grados);
}

TEST(LecturaCoordenadas, ReadsEveryMarkedFormAsTheWindowReadsItsBoxes)
{
    struct Caso {
        const char* texto;
        AnguloLeido latitud;
        AnguloLeido longitud;
    };
    const AnguloLeido santiago = Sexagesimal(33, 27, "08.003");
    const AnguloLeido oeste = Sexagesimal(70, 40, "0");
    const Caso casos[] = {
        {"33°27'08.003\"S 70°40'00\"W", santiago, oeste},
        {"33° 27′ 08,003″ Sur 70° 40′ 0″ Oeste", santiago, oeste},
        {"33d27m8.003sS 70d40mW", santiago, oeste},
        {"33d27m8.003s 70d40m0s", santiago, oeste},
        {"33°27'08.003\" 70°40'", santiago, oeste},
        {"33 27 08.003 S 70 40 0 O", santiago, oeste},
        {"33 27 08,003 sur 70 40 w", santiago, oeste},
        {"33º27’08.003” S 70º40’W", santiago, oeste},
        {"33°27'08.003''S 70°40'00'' W", santiago, oeste},
        {"33 ° 27 ' 08.003 \" S 70 ° 40 ' W", santiago, oeste},
        {"33°27'08.003\"S70°40'W", santiago, oeste},
        {"S33°27'08.003\" W70°40'", santiago, oeste},
        {"S 33 27 08.003 O 70 40", santiago, oeste},
        {"-33°27'08.003\" -70°40'", santiago, oeste},
        {"+33°27'08.003\" 70°40'W", santiago, oeste},
        {"33°S 70°W", Sexagesimal(33, 0, "0"), Sexagesimal(70, 0, "0")},
        {"33°27'S 70°W", Sexagesimal(33, 27, "0"), Sexagesimal(70, 0, "0")},
        {"33° 08\" S 70° W", Sexagesimal(33, 0, "08"), Sexagesimal(70, 0, "0")},
        // A decimal in the degrees or minutes: decimal degrees in full.
        {"33.4523°S 70.6683°W", Decimal(33.4523), Decimal(70.6683)},
        {"33°27.5'S 70°40,25' W", Decimal(33.0 + 27.5 / 60.0), Decimal(70.0 + 40.25 / 60.0)},
        {"33°27'S 70.5°W", Sexagesimal(33, 27, "0"), Decimal(70.5)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const std::vector<std::string_view> campos = Campos(caso.texto);
        EXPECT_TRUE(TieneMarcasSexagesimales(campos));
        PosicionLeida posicion;
        const LecturaCoordenada lectura = LeerPosicionSexagesimal(campos, posicion);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EsperarAngulo(posicion.Latitud, caso.latitud);
        EsperarAngulo(posicion.Longitud, caso.longitud);
    }
    // One coordinate in one text, as a column of a table holds it; bare
    // numbers too, with either separator.
    for (const char* texto : {"33°27'08.003\"S", " 33 27 08,003 ", "33 27 08.003", "33° 27' 08.003\" Sur", "S33d27m8.003s"}) {
        SCOPED_TRACE(texto);
        AnguloLeido angulo;
        const LecturaCoordenada lectura = LeerAnguloSexagesimal(texto, Coordenada::Latitud, angulo);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EsperarAngulo(angulo, santiago);
    }
    AnguloLeido angulo;
    ASSERT_TRUE(LeerAnguloSexagesimal("70 40 O", Coordenada::Longitud, angulo).Aceptada);
    EsperarAngulo(angulo, oeste);
}

TEST(LecturaCoordenadas, TellsAPlainListOfNumbersFromMarkedCoordinates)
{
    for (const char* texto : {"33 27 1e1", "33 27 inf", "12,5", "abc", "0x1", "1-2", "33 27 1E+1", "12abc"}) {
        SCOPED_TRACE(texto);
        EXPECT_FALSE(TieneMarcasSexagesimales(Campos(texto)));
    }
    // A mark that opens a field stays with the number before it, even when
    // the rest of that field is not understood.
    for (const char* texto : {"33°", "S", "8s", "70 O", "27'", "33d", "33 °x", "33 ' abc", "1e1 2 °?"}) {
        SCOPED_TRACE(texto);
        EXPECT_TRUE(TieneMarcasSexagesimales(Campos(texto)));
    }
}

TEST(LecturaCoordenadas, RefusesEachFaultOfASexagesimalTextWithWhatIsWrong)
{
    const std::string surOeste = "Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva "
                                 "S o Sur, o ninguna letra, y la longitud O, W u Oeste, o ninguna letra";
    struct Caso {
        const char* texto;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"33°27'", "falta la longitud tras la latitud «33°27'»"},
        {"70°40'W", "falta la latitud delante de la longitud «70°40'W»"},
        {"S", "la letra de hemisferio «S» no acompaña a ningún número: va tras los grados, minutos y segundos de su "
              "coordenada"},
        {"33°27'S S 70°40'W", "la letra de hemisferio «S» no acompaña a ningún número: va tras los grados, minutos y "
                              "segundos de su coordenada"},
        {"33°27'S 70°40' W W", "la letra de hemisferio «W» no acompaña a ningún número: va tras los grados, minutos y "
                               "segundos de su coordenada"},
        {"33°27'N 70°40'W", "«N»: " + surOeste},
        {"33°27'S 70°40'Este", "«Este»: " + surOeste},
        {"70°40'W 33°27'S", "«70°40'W» es una longitud: la latitud va primero"},
        {"33°27' 70°40'S", "«70°40'S» es una latitud: la longitud va tras la latitud"},
        {"33°08\"27' 70°", "en «33°08\"27'» los minutos van tras los segundos: el orden es grados, minutos y "
                           "segundos"},
        {"27' 70°", "«27'» no tiene grados delante: una coordenada empieza por sus grados"},
        {"33.5°27' 70°", "los grados «33.5°» deben ser un número entero cuando los siguen minutos o segundos"},
        {"33°27.5'08\" 70°", "los minutos «27.5'» deben ser un número entero cuando los siguen segundos"},
        {"33°-27' 70°", "«-27'» lleva signo: solo los grados pueden llevarlo"},
        {"33°27'x 70°", "«33°27'x» no es una coordenada en grados, minutos y segundos"},
        {"33°S 70°W 12°", "sobra «12°» tras la latitud y la longitud"},
        {"16°59'S 70°W", std::string(kMensajeLatitud)},
        {"33°S 76°W", std::string(kMensajeLongitud)},
        {"33°60'S 70°W", std::string(kMensajeMinutosSinVentana)},
        {"33°60.5'S 70°W", std::string(kMensajeMinutosSinVentana)},
        {"33°0'60\"S 70°W", std::string(kMensajeSegundos)},
        {"33°0'59.9999999\"S 70°W", std::string(kMensajeSegundos)},
        {"33°27'S' 70°W", "«33°27'S'» no es una coordenada en grados, minutos y segundos"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        PosicionLeida posicion;
        const LecturaCoordenada lectura = LeerPosicionSexagesimal(Campos(caso.texto), posicion);
        EXPECT_FALSE(lectura.Aceptada);
        EXPECT_EQ(lectura.Mensaje, caso.mensaje);
    }
    AnguloLeido angulo;
    EXPECT_EQ(LeerAnguloSexagesimal("33°S 70°W", Coordenada::Latitud, angulo).Mensaje,
              "«33°S 70°W» tiene más de una coordenada");
    EXPECT_EQ(LeerAnguloSexagesimal("  ", Coordenada::Latitud, angulo).Mensaje, "está vacía");
    EXPECT_EQ(LeerAnguloSexagesimal("70°W", Coordenada::Latitud, angulo).Mensaje,
              "«70°W» es una longitud: la latitud va primero");
}

TEST(LecturaCoordenadas, ReadsAnAngleInThreeTextsAsTheWindowsBoxes)
{
    AnguloLeido angulo;
    std::size_t parte = 9;
    ASSERT_TRUE(LeerAnguloEnPartes({"33", "27", "08.003"}, Coordenada::Latitud, SeparadorDecimal::Punto, angulo, parte)
                    .Aceptada);
    EsperarAngulo(angulo, Sexagesimal(33, 27, "08.003"));
    ASSERT_TRUE(
        LeerAnguloEnPartes({"70", "40.0", "0,5"}, Coordenada::Longitud, SeparadorDecimal::Coma, angulo, parte).Aceptada ==
        false);
    struct Caso {
        std::array<std::string_view, 3> partes;
        Coordenada cual;
        SeparadorDecimal separador;
        std::size_t parte;
        std::string mensaje;
    };
    const Coordenada lat = Coordenada::Latitud;
    const Coordenada lon = Coordenada::Longitud;
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    const SeparadorDecimal coma = SeparadorDecimal::Coma;
    const Caso casos[] = {
        {{"33", "27", "08,003"}, lat, punto, 2, "«08,003» no es un número (el separador decimal es el punto)"},
        {{"33.5", "27", "0"}, lat, coma, 0, "«33.5» no es un número (el separador decimal es la coma)"},
        {{"33.5", "27", "0"}, lat, punto, 0, "los grados «33.5» deben ser un número entero"},
        {{"33", "27,5", "0"}, lat, coma, 1, "los minutos «27,5» deben ser un número entero"},
        {{"33", "", "0"}, lat, punto, 1, "está vacía"},
        {{"16", "59", "0"}, lat, punto, 0, std::string(kMensajeLatitud)},
        {{"76", "0", "0"}, lon, punto, 0, std::string(kMensajeLongitud)},
        {{"33", "60", "0"}, lat, punto, 1, std::string(kMensajeMinutosSinVentana)},
        {{"33", "0", "60"}, lat, punto, 2, std::string(kMensajeSegundos)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.partes[0]) + " " + std::string(caso.partes[1]) + " " + std::string(caso.partes[2]));
        const LecturaCoordenada lectura = LeerAnguloEnPartes(caso.partes, caso.cual, caso.separador, angulo, parte);
        EXPECT_FALSE(lectura.Aceptada);
        EXPECT_EQ(lectura.Mensaje, caso.mensaje);
        EXPECT_EQ(parte, caso.parte);
    }
}

TEST(LecturaCoordenadas, ReadsDecimalDegreesSouthAndWestInEveryNotation)
{
    struct Caso {
        const char* texto;
        Coordenada cual;
        SeparadorDecimal separador;
        double grados;
    };
    const Coordenada lat = Coordenada::Latitud;
    const Coordenada lon = Coordenada::Longitud;
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    const SeparadorDecimal coma = SeparadorDecimal::Coma;
    const Caso casos[] = {
        {"-33.4521", lat, punto, 33.4521},
        {"33.4521 S", lat, punto, 33.4521},
        {"33.4521S", lat, punto, 33.4521},
        {"33.4521°S", lat, punto, 33.4521},
        {"33.4521° sur", lat, punto, 33.4521},
        {"33.4521 ° S", lat, punto, 33.4521},
        {"-33.4521°", lat, punto, 33.4521},
        {"-33,4521", lat, coma, 33.4521},
        {"33,4521 S", lat, coma, 33.4521},
        {"70.6683W", lon, punto, 70.6683},
        {"70.6683 Oeste", lon, punto, 70.6683},
        {"-70.6683", lon, punto, 70.6683},
        {"-.5", lon, punto, 0.5},
        // Beyond 15 digits, the general reading: the correctly rounded double.
        {"-33.1234567890123456789", lat, punto, 33.1234567890123456789},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        double grados = 0.0;
        const LecturaCoordenada lectura = LeerGradosDecimales(caso.texto, caso.cual, caso.separador, grados);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EXPECT_EQ(grados, caso.grados);
    }
    for (const char* linea : {"-33.4521 -70.6683", "33.4521 S 70.6683 W", "33.4521S 70.6683W", "-33.4521° 70.6683° O",
                              "33.4521 ° S -70.6683"}) {
        SCOPED_TRACE(linea);
        double latitud = 0.0;
        double longitud = 0.0;
        const LecturaCoordenada lectura = LeerPosicionDecimal(Campos(linea), punto, latitud, longitud);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EXPECT_EQ(latitud, 33.4521);
        EXPECT_EQ(longitud, 70.6683);
    }
}

TEST(LecturaCoordenadas, RefusesDecimalDegreesNorthEastOrMalformed)
{
    const std::string surOeste = "Chile continental está al sur del ecuador y al oeste de Greenwich: la latitud lleva "
                                 "S o Sur, o ninguna letra, y la longitud O, W u Oeste, o ninguna letra";
    struct Caso {
        const char* texto;
        Coordenada cual;
        SeparadorDecimal separador;
        std::string mensaje;
        bool porComa;
    };
    const Coordenada lat = Coordenada::Latitud;
    const Coordenada lon = Coordenada::Longitud;
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    const SeparadorDecimal coma = SeparadorDecimal::Coma;
    const Caso casos[] = {
        {"33.4521", lat, punto,
         "«33.4521» sin letra de hemisferio es una latitud norte: Chile continental está al sur y al oeste; escriba el "
         "número negativo o con S",
         false},
        {"+70.66", lon, punto,
         "«+70.66» sin letra de hemisferio es una longitud este: Chile continental está al sur y al oeste; escriba el "
         "número negativo o con O",
         false},
        {"-33.45 S", lat, punto, "«-33.45 S» lleva signo y letra de hemisferio: escriba solo uno de los dos", false},
        {"33.45 N", lat, punto, "«N»: " + surOeste, false},
        {"70.66E", lon, punto, "«E»: " + surOeste, false},
        {"70.66 W", lat, punto, "«70.66 W» es una longitud: la latitud va primero", false},
        {"33.45S", lon, punto, "«33.45S» es una latitud: la longitud va tras la latitud", false},
        {"-33,45", lat, punto, "«-33,45» no es un número de grados decimales (el separador decimal es el punto)", true},
        {"-33.45", lat, coma, "«-33.45» no es un número de grados decimales (el separador decimal es la coma)", false},
        {"33°27'", lat, punto, "«33°27'» tiene minutos o segundos: no es un número de grados decimales", false},
        {"abc", lat, punto, "«abc» no es un número de grados decimales", false},
        {"-1e1", lat, punto, "«-1e1» no es un número de grados decimales", false},
        {"33.45 S O", lat, punto, "«33.45 S O» no es un número de grados decimales", false},
        {"", lat, punto, "está vacía", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        double grados = 0.0;
        const LecturaCoordenada lectura = LeerGradosDecimales(caso.texto, caso.cual, caso.separador, grados);
        EXPECT_FALSE(lectura.Aceptada);
        EXPECT_EQ(lectura.Mensaje, caso.mensaje);
        EXPECT_EQ(lectura.Pista == PistaLectura::ComaDecimal, caso.porComa);
    }
    double latitud = 0.0;
    double longitud = 0.0;
    EXPECT_EQ(LeerPosicionDecimal(Campos("-33.45"), punto, latitud, longitud).Mensaje,
              "falta la longitud tras la latitud «-33.45»");
    EXPECT_EQ(LeerPosicionDecimal(Campos("-33.45 -70.66 5"), punto, latitud, longitud).Mensaje,
              "sobra «5» tras la latitud y la longitud");
}

TEST(LecturaCoordenadas, ReadsGridZonesAndMetres)
{
    for (const auto& [texto, zona] : std::vector<std::pair<const char*, int>>{
             {"19", 19}, {"19S", 19}, {"19s", 19}, {"1", 1}, {"60", 60}, {"018", 18}}) {
        SCOPED_TRACE(texto);
        std::int16_t leida = 0;
        ASSERT_TRUE(LeerZonaUtm(texto, leida).Aceptada);
        EXPECT_EQ(leida, zona);
    }
    const std::string falta = " no es una zona UTM: se espera su número, de 1 a 60, con S o sin ella";
    for (const auto& [texto, mensaje] : std::vector<std::pair<const char*, std::string>>{
             {"0", "la zona «0» no existe: las zonas UTM van de 1 a 60"},
             {"61", "la zona «61» no existe: las zonas UTM van de 1 a 60"},
             {"99999999999", "la zona «99999999999» no existe: las zonas UTM van de 1 a 60"},
             {"19N", "la zona «19N» es del hemisferio norte: Chile continental está en el hemisferio sur (18S, 19S)"},
             {"19H", "«19H»" + falta},
             {"S", "«S»" + falta},
             {"-19", "«-19»" + falta},
             {"", "«»" + falta}}) {
        SCOPED_TRACE(texto);
        std::int16_t leida = 0;
        EXPECT_EQ(LeerZonaUtm(texto, leida).Mensaje, mensaje);
    }

    struct Metro {
        const char* texto;
        SeparadorDecimal separador;
        double metros;
    };
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    const SeparadorDecimal coma = SeparadorDecimal::Coma;
    for (const Metro& caso : {Metro{"6297348.374", punto, 6297348.374}, Metro{"6297348.374m", punto, 6297348.374},
                              Metro{"6297348.374 m", punto, 6297348.374}, Metro{"6.297.348,374", coma, 6297348.374},
                              Metro{"6297348,374", coma, 6297348.374}, Metro{"6.297.348,374 m", coma, 6297348.374},
                              Metro{"345.277", coma, 345277.0}, Metro{"345277", coma, 345277.0}}) {
        SCOPED_TRACE(caso.texto);
        double metros = 0.0;
        const LecturaCoordenada lectura = LeerMetros(caso.texto, caso.separador, metros);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EXPECT_EQ(metros, caso.metros);
    }
    struct MetroMalo {
        const char* texto;
        SeparadorDecimal separador;
        std::string mensaje;
        bool porComa;
    };
    for (const MetroMalo& caso : {
             MetroMalo{"6.297.348,374", punto,
                       "«6.297.348,374» no es un número de metros (el separador decimal es el punto)", true},
             MetroMalo{"6297348,374", punto, "«6297348,374» no es un número de metros (el separador decimal es el punto)",
                       true},
             MetroMalo{"6,297,348.374", punto,
                       "«6,297,348.374» no es un número de metros (sin separador de miles: 6297348.374)", false},
             MetroMalo{"62.97.348,374", coma,
                       "«62.97.348,374» no es un número de metros (el separador decimal es la coma, y el punto separa "
                       "los miles de tres en tres)",
                       false},
             MetroMalo{"6297348.374", coma,
                       "«6297348.374» no es un número de metros (el separador decimal es la coma, y el punto separa los "
                       "miles de tres en tres)",
                       false},
             MetroMalo{"1e6", punto, "«1e6» no es un número de metros", false},
             MetroMalo{" m", punto, "« m» no es un número de metros", false},
             MetroMalo{"", punto, "está vacía", false},
         }) {
        SCOPED_TRACE(caso.texto);
        double metros = 0.0;
        const LecturaCoordenada lectura = LeerMetros(caso.texto, caso.separador, metros);
        EXPECT_FALSE(lectura.Aceptada);
        EXPECT_EQ(lectura.Mensaje, caso.mensaje);
        EXPECT_EQ(lectura.Pista == PistaLectura::ComaDecimal, caso.porComa);
    }
}

TEST(LecturaCoordenadas, ReadsAGridPositionAndRefusesOneThatLooksSwapped)
{
    const SeparadorDecimal punto = SeparadorDecimal::Punto;
    for (const char* linea : {"19 6297348.374 345277.1", "19S 6297348.374 345277.1", "19 S 6297348.374 345277.1",
                              "19s 6297348.374 m 345277.1 m", "19 6297348.374m 345277.1m"}) {
        SCOPED_TRACE(linea);
        CuadriculaLeida cuadricula;
        const LecturaCoordenada lectura = LeerPosicionUtm(Campos(linea), punto, false, cuadricula);
        ASSERT_TRUE(lectura.Aceptada) << lectura.Mensaje;
        EXPECT_EQ(cuadricula.Zona, 19);
        EXPECT_EQ(cuadricula.Norte, 6297348.374);
        EXPECT_EQ(cuadricula.Este, 345277.1);
    }
    CuadriculaLeida cuadricula;
    ASSERT_TRUE(LeerPosicionUtm(Campos("18 345277.1 6297348.374"), punto, true, cuadricula).Aceptada);
    EXPECT_EQ(cuadricula.Zona, 18);
    EXPECT_EQ(cuadricula.Norte, 6297348.374);
    EXPECT_EQ(cuadricula.Este, 345277.1);

    const std::string cambiados = "el norte (345277.1) y el este (6297348.374) parecen intercambiados: en Chile "
                                  "continental el norte pasa de 1000000 m y el este no llega";
    // A figure of eighty digits, which no fixed field of the message holds,
    // is named with its exponent.
    const std::string ochenta(80, '7');
    const std::string lineaLarga = "19 " + ochenta + " 345277";
    const std::string lineaLargaCambiada = "19 345277 " + ochenta;
    for (const auto& [linea, mensaje] : std::vector<std::pair<const char*, std::string>>{
             {lineaLarga.c_str(), "el norte (7.777777777777777e+79) debe estar entre 0 y 10000000 m: es del "
                                  "hemisferio sur, contado desde 10000000 m en el ecuador"},
             {lineaLargaCambiada.c_str(), "el norte (345277) y el este (7.777777777777777e+79) parecen "
                                          "intercambiados: en Chile continental el norte pasa de 1000000 m y el "
                                          "este no llega"},
             {"19 345277.1 6297348.374", cambiados},
             {"19 0 345277", "el norte (0) debe estar entre 0 y 10000000 m: es del hemisferio sur, contado desde "
                             "10000000 m en el ecuador"},
             {"19 10000000 345277", "el norte (10000000) debe estar entre 0 y 10000000 m: es del hemisferio sur, "
                                    "contado desde 10000000 m en el ecuador"},
             {"19 -5 345277", "el norte (-5) debe estar entre 0 y 10000000 m: es del hemisferio sur, contado desde "
                              "10000000 m en el ecuador"},
             {"19 6297348.374", "falta el este tras «19 6297348.374»"},
             {"19", "falta el norte tras «19»"},
             {"19 6297348.374 x", "el este: «x» no es un número de metros"},
             {"19 6297348.374 345277 7", "sobra «7» tras la zona, el norte y el este"},
             {"0 6297348.374 345277", "la zona «0» no existe: las zonas UTM van de 1 a 60"},
             {"19 N 6297348.374 345277",
              "la zona «19N» es del hemisferio norte: Chile continental está en el hemisferio sur (18S, 19S)"}}) {
        SCOPED_TRACE(linea);
        EXPECT_EQ(LeerPosicionUtm(Campos(linea), punto, false, cuadricula).Mensaje, mensaje);
    }
}

TEST(LecturaCoordenadas, TellsANumbersStartFromAnIdentifiers)
{
    for (const char* texto : {"33", "-3", "+.5", ".5", "0x1", "1,5"}) {
        EXPECT_TRUE(EmpiezaComoNumero(texto)) << texto;
    }
    for (const char* texto : {"P1", "-", "", "S33", ".", "+-1", "°"}) {
        EXPECT_FALSE(EmpiezaComoNumero(texto)) << texto;
    }
}

}  // namespace
}  // namespace kestrova
