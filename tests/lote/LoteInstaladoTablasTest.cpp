// End-to-end tests of the installed kestrova-lote on tables as offices send
// them: spreadsheet exports with cells of several lines, in Windows-1252 or
// UTF-16, with a "sep=" line, columns named as GIS programs name them, and
// headers whose coordinates two columns could hold. The encodings are made
// with the system's iconv, apart from the tool's own reading.
#include "LoteInstaladoApoyo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <iconv.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kestrova::prueba::Ejecucion;

class LoteInstaladoTablas : public kestrova::prueba::PruebaLoteInstalado {
protected:
    Ejecucion Ejecutar(const std::vector<std::string>& argumentos, const std::string& entrada = "") const
    {
        return EjecutarCon(argumentos, entrada, "C", [](posix_spawn_file_actions_t&) {}, std::chrono::seconds(60));
    }
};

// `texto`, UTF-8, in the encoding `codificacion` of iconv.
std::string Recodificado(const std::string& texto, const char* codificacion)
{
    iconv_t conversion = iconv_open(codificacion, "UTF-8");
    EXPECT_NE(conversion, reinterpret_cast<iconv_t>(-1)) << codificacion;
    std::string entrada = texto;
    std::string salida(texto.size() * 4 + 16, '\0');
    char* de = entrada.data();
    char* a = salida.data();
    std::size_t quedan = entrada.size();
    std::size_t sitio = salida.size();
    EXPECT_NE(iconv(conversion, &de, &quedan, &a, &sitio), static_cast<std::size_t>(-1)) << errno;
    iconv_close(conversion);
    salida.resize(salida.size() - sitio);
    return salida;
}

// The result columns that follow `fila` in `salida`.
std::string ResultadoDe(const std::string& salida, const std::string& fila)
{
    const std::size_t inicio = salida.find(fila);
    if (inicio == std::string::npos) {
        ADD_FAILURE() << "falta «" << fila << "» en\n" << salida;
        return {};
    }
    const std::size_t resultado = inicio + fila.size();
    return salida.substr(resultado, salida.find('\n', resultado) - resultado);
}

std::vector<std::string> Columnas(const std::string& cabecera, char separador)
{
    std::vector<std::string> columnas;
    std::istringstream flujo(cabecera.substr(0, cabecera.find_first_of("\r\n")));
    for (std::string columna; std::getline(flujo, columna, separador);) {
        columnas.push_back(columna);
    }
    return columnas;
}

TEST_F(LoteInstaladoTablas, ReadsACellOfSeveralLinesAsOneRecord)
{
    // A spreadsheet's export: records end in CR LF, a cell's own lines in LF
    // or CR LF; the diagnostics name the first line of a record.
    const std::string cabecera = "Punto;Descripción;Latitud;Longitud\r\n";
    const std::vector<std::string> argumentos{"--cabecera", "--entrada", "gd", "--coma-decimal", "--csv", "0",
                                              "hitos.csv"};
    Escribir("hitos.csv", cabecera + "V3;sola;-33,45;-70,6666667\r\n");
    const std::string resultado = ResultadoDe(Ejecutar(argumentos).Salida, "V3;sola;-33,45;-70,6666667");
    ASSERT_FALSE(resultado.empty());

    const std::string v1 = "V1;\"Hito norte\nal lado del camino\";-33,45;-70,6666667";  // lines 2 and 3
    const std::string v2 = "V2;\"Hito \"\"sur\"\"\r\n\r\nsin cota\";-16,0;-70";          // lines 4 to 6
    Escribir("hitos.csv", cabecera + v1 + "\r\n" + v2 + "\r\n" + "V3;sola;-33,45;-70,6666667\r\n" +
                              "V4;\"sin cerrar;-33,45;-70,6666667\r\n" + "V5;sola;-33,45;-70,6666667\r\n");
    const Ejecucion ejecucion = Ejecutar(argumentos);
    EXPECT_EQ(ResultadoDe(ejecucion.Salida, v1), resultado);
    EXPECT_NE(ejecucion.Salida.find(v2 + ";;;;;;"), std::string::npos) << ejecucion.Salida;
    EXPECT_EQ(ResultadoDe(ejecucion.Salida, "V3;sola;-33,45;-70,6666667"), resultado);
    EXPECT_EQ(ResultadoDe(ejecucion.Salida, "V5;sola;-33,45;-70,6666667"), resultado);
    // A quote that nothing closes leaves its lines as they were.
    EXPECT_NE(ejecucion.Salida.find("V4;\"sin cerrar;-33,45;-70,6666667\";;;;;;"), std::string::npos);
    EXPECT_EQ(ejecucion.Errores,
              "hitos.csv:4: columna «Latitud»: La latitud debe estar comprendida entre los 17 y 60 grados\n"
              "hitos.csv:8: comillas sin cerrar en el campo 2 (ninguna comilla lo cierra en las líneas siguientes)\n");
    EXPECT_EQ(ejecucion.Estado, 1);
}

TEST_F(LoteInstaladoTablas, ReadsWindows1252AndUtf16AndWritesUtf8)
{
    // An office's Excel export: accented headers and names, the degree sign
    // and the ordinal one, an en dash (one of Windows-1252's own).
    const std::string tabla = "Nº;Descripción;Latitud;Longitud\r\n"
                              "1;Cerro Ñuñoa – cumbre;33°27'08\"S;70°40'00\"W\r\n"
                              "2;Peñalolén;33º 29' S;70º 32' W\r\n";
    const std::vector<std::string> argumentos{"--cabecera", "0"};
    const Ejecucion utf8 = Ejecutar(argumentos, tabla);
    ASSERT_EQ(utf8.Estado, 0) << utf8.Errores;
    ASSERT_EQ(utf8.Errores, "");

    const std::string windows1252 = Recodificado(tabla, "WINDOWS-1252");
    const Ejecucion hallada = Ejecutar(argumentos, windows1252);
    EXPECT_EQ(hallada.Salida, utf8.Salida);
    EXPECT_EQ(hallada.Errores,
              "(entrada estándar): no está en UTF-8: se leyó como Windows-1252 (--codificacion nombra otra)\n");
    EXPECT_EQ(hallada.Estado, 0);

    const Ejecucion nombrada = Ejecutar({"--cabecera", "--codificacion", "cp1252", "0"}, windows1252);
    EXPECT_EQ(nombrada.Salida, utf8.Salida);
    EXPECT_EQ(nombrada.Errores, "");

    // Excel's "Unicode text" (UTF-16 with its mark), and the mark written
    // for Excel to open the output as UTF-8.
    for (const char* utf16 : {"UTF-16LE", "UTF-16BE"}) {
        const std::string marca = std::string_view(utf16).ends_with("LE") ? "\xFF\xFE" : "\xFE\xFF";
        const Ejecucion leida = Ejecutar({"--cabecera", "--bom", "0"}, marca + Recodificado(tabla, utf16));
        EXPECT_EQ(leida.Salida, "\xEF\xBB\xBF" + utf8.Salida) << utf16;
        EXPECT_EQ(leida.Errores, "") << utf16;
    }

    // A file pieced together from two: UTF-8, then a row in Windows-1252.
    const Ejecucion mezclada = Ejecutar(argumentos, tabla.substr(0, tabla.find("2;")) + Recodificado(
                                                        tabla.substr(tabla.find("2;")), "WINDOWS-1252"));
    EXPECT_EQ(mezclada.Salida, utf8.Salida);
    EXPECT_EQ(mezclada.Errores, "(entrada estándar): tiene bytes que no son UTF-8: se leyeron como caracteres de "
                                "Windows-1252 (--codificacion nombra la del archivo entero)\n");

    // UTF-8 named: what is not UTF-8 is not guessed.
    const Ejecucion estricta = Ejecutar({"--cabecera", "--codificacion=utf-8", "0"}, windows1252);
    EXPECT_NE(estricta.Salida.find("Descripci\xEF\xBF\xBDn"), std::string::npos) << estricta.Salida;
    EXPECT_NE(estricta.Errores.find("(entrada estándar): tiene bytes que no son UTF-8: se leyeron como «\xEF\xBF\xBD»\n"),
              std::string::npos)
        << estricta.Errores;
}

TEST_F(LoteInstaladoTablas, RefusesACoordinateThatTwoColumnsCouldHold)
{
    struct Caso {
        std::string tabla;
        std::vector<std::string> argumentos;
        std::string error;
    };
    const Caso casos[] = {
        {"lat;lon;latitud;longitud\n-33.45;-70.66;-33.45;-70.66\n",
         {"--cabecera", "--entrada", "gd", "0"},
         "la cabecera tiene más de una columna de latitud («lat» y «latitud»): elija una con --columnas lat=NOMBRE"},
        {"Punto;Huso;Zona;Norte;Este\nP1;19;19;6297582;345093\n",
         {"--cabecera", "--entrada", "utm", "0"},
         "la cabecera tiene más de una columna de zona («Huso» y «Zona»): elija una con --columnas zona=NOMBRE"},
        {"Zona;N;E;Y;X\n19;6297582;345093;6297582;345093\n",
         {"--cabecera", "--entrada", "utm", "0"},
         "la cabecera tiene más de una columna del norte («N» y «Y»): elija una con --columnas norte=NOMBRE"},
        {"Zona;N;COORD_Y;Este\n19;6297582;6297582;345093\n",
         {"--cabecera", "--entrada", "utm", "0"},
         "la cabecera tiene más de una columna del norte («N» y «COORD_Y»): elija una con --columnas norte=NOMBRE"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        const Ejecucion ejecucion = Ejecutar(caso.argumentos, caso.tabla);
        EXPECT_EQ(ejecucion.Errores, "(entrada estándar):1: " + caso.error + "; se salta el archivo\n");
        EXPECT_EQ(ejecucion.Salida, "");
        EXPECT_EQ(ejecucion.Estado, 2);
    }
    // Named, the columns are read; an identifier is still found among several.
    const Ejecucion nombradas =
        Ejecutar({"--cabecera", "--entrada", "utm", "--columnas", "norte=N,este=E", "--csv", "0"},
                 "Punto;Nombre;Zona;N;E;Y;X\nP1;Cerro;19;6297582.109;345093.459;0;0\n");
    EXPECT_EQ(nombradas.Errores, "");
    EXPECT_EQ(nombradas.Estado, 0);
    EXPECT_NE(nombradas.Salida.find("P1;Cerro;19;6297582.109;345093.459;0;0;-33.446148628;"), std::string::npos)
        << nombradas.Salida;
}

TEST_F(LoteInstaladoTablas, GivesEveryOutputColumnAUniqueName)
{
    // The output of a run read again, or a user's columns of the same names.
    const Ejecucion ejecucion = Ejecutar({"--cabecera", "--entrada", "utm", "--csv", "0"},
                                         "zona,norte,este,kv_norte,KV_ESTE,kv2_este\n19,6297582.109,345093.459,a,b,c\n");
    EXPECT_EQ(ejecucion.Estado, 0) << ejecucion.Errores;
    const std::string cabecera = ejecucion.Salida.substr(0, ejecucion.Salida.find('\r'));
    EXPECT_EQ(cabecera, "zona,norte,este,kv_norte,KV_ESTE,kv2_este,latitud,longitud,kv_zona,kv2_norte,kv3_este,"
                        "mensaje,banda,operacion_epsg,limite_banda_km");
    std::set<std::string> unicas;
    for (std::string columna : Columnas(cabecera, ',')) {
        for (char& c : columna) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(unicas.insert(columna).second) << columna;
    }
}

TEST_F(LoteInstaladoTablas, ReadsTheTablesOfSpreadsheetsAndGisPrograms)
{
    const std::vector<std::string> utm{"--cabecera", "--entrada", "utm", "--coma-decimal", "--csv", "0"};
    const std::string resultado =
        ResultadoDe(Ejecutar(utm, "Punto;Zona;Norte;Este\r\nP1;19;6297582,109;345093,459\r\n").Salida,
                    "P1;19;6297582,109;345093,459");
    ASSERT_FALSE(resultado.empty());
    struct Caso {
        std::string tabla;
        std::vector<std::string> argumentos;  // after those of utm
        std::string fila;
    };
    const Caso casos[] = {
        // Excel's first line naming the delimiter, and a GIS program's names.
        {"sep=;\r\nPunto;Huso;COORD_Y;COORD_X\r\nP1;19;6297582,109;345093,459\r\n", {}, "P1;19;6297582,109;345093,459"},
        {"\"sep=;\"\r\nPunto;Huso;Norte_UTM;Este_UTM\r\nP1;19;6297582,109;345093,459\r\n", {},
         "P1;19;6297582,109;345093,459"},
        {"Punto;UTM_E;UTM_N;Huso\r\nP1;345093,459;6297582,109;19\r\n", {}, "P1;345093,459;6297582,109;19"},
        // No zone column: the zone of every point on the command line.
        {"Punto;Y;X\r\nP1;6297582,109;345093,459\r\n", {"--huso-entrada", "19"}, "P1;6297582,109;345093,459"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        std::vector<std::string> argumentos = caso.argumentos;
        argumentos.insert(argumentos.end(), utm.begin(), utm.end());
        const Ejecucion ejecucion = Ejecutar(argumentos, caso.tabla);
        EXPECT_EQ(ejecucion.Errores, "");
        EXPECT_EQ(ejecucion.Estado, 0);
        EXPECT_EQ(ResultadoDe(ejecucion.Salida, caso.fila), resultado);
        EXPECT_EQ(ejecucion.Salida.find("sep="), std::string::npos);
    }
    const Ejecucion sinZona = Ejecutar(utm, "Punto;Y;X\nP1;6297582,109;345093,459\n");
    EXPECT_EQ(sinZona.Errores,
              "(entrada estándar):1: la cabecera no tiene columna de zona (se busca por zona, huso; nómbrela con "
              "--columnas zona=NOMBRE, o dé la zona de todos los puntos con --huso-entrada 18|19); se salta el "
              "archivo\n");
    EXPECT_EQ(sinZona.Estado, 2);
    const Ejecucion sinTabla = Ejecutar({"--entrada", "utm", "--huso-entrada", "19", "0"}, "19 6297582 345093\n");
    EXPECT_EQ(sinTabla.Errores, "kestrova-lote: --huso-entrada es para tablas con cabecera: use también --cabecera\n"
                                "Pruebe «kestrova-lote --help» para más información.\n");
    EXPECT_EQ(sinTabla.Estado, 2);
}

TEST_F(LoteInstaladoTablas, ReadsTheFormsUsersTypeAsTheMarksTheyMean)
{
    // Each line as a user types it, beside the same point in the plain form.
    struct Caso {
        std::vector<std::string> argumentos;
        std::string tecleada;
        std::string llana;
    };
    const Caso casos[] = {
        // The Spanish keyboard's ´ as the minute mark (´´ as the seconds').
        {{"0"}, "P 33°27´08\"S 70°40´00´´W\n", "P 33°27'08\"S 70°40'00\"W\n"},
        // Colons between the parts; no-break and thin spaces between them.
        {{"0"}, "P 33:27:08 70:40:00\n", "P 33 27 08 70 40 00\n"},
        {{"0"}, "P 33\u00A027\u00A008\u2009S 70\u202F40\u202F00 W\n", "P 33 27 08 S 70 40 00 W\n"},
        // The minus sign of a word processor.
        {{"--entrada", "gd", "0"}, "P \u221233.45 \u221270.6666667\n", "P -33.45 -70.6666667\n"},
        {{"--cabecera", "--entrada", "gd", "--csv", "0"}, "id;lat;lon\nP;\u221233.45;\u221270.6666667\n",
         "id;lat;lon\nP;-33.45;-70.6666667\n"},
        // A GPS receiver's zone with its latitude band, the easting first.
        {{"--entrada", "utm", "0"}, "P 19H 6297582.109 345093.459\n", "P 19 6297582.109 345093.459\n"},
        {{"--entrada", "utm", "--orden", "este-norte", "--csv", "0"}, "P 19H 345093.459 6297582.109\n",
         "P 19 345093.459 6297582.109\n"},
        {{"--cabecera", "--entrada", "utm", "0"}, "id;zona;n;e\nP;18G;5407087.383;671813.966\n",
         "id;zona;n;e\nP;18;5407087.383;671813.966\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleada);
        const Ejecucion llana = Ejecutar(caso.argumentos, caso.llana);
        ASSERT_EQ(llana.Estado, 0) << llana.Errores;
        const Ejecucion tecleada = Ejecutar(caso.argumentos, caso.tecleada);
        EXPECT_EQ(tecleada.Errores, "");
        EXPECT_EQ(tecleada.Estado, 0);
        // The results of the plain line; a table's row as it was typed.
        if (caso.argumentos.front() != "--cabecera") {
            EXPECT_EQ(tecleada.Salida, llana.Salida);
            continue;
        }
        const auto fila = [](const std::string& tabla) {
            return tabla.substr(tabla.find('\n') + 1, tabla.size() - tabla.find('\n') - 2);
        };
        EXPECT_EQ(ResultadoDe(tecleada.Salida, fila(caso.tecleada)), ResultadoDe(llana.Salida, fila(caso.llana)));
    }
    // A form no reader takes is named.
    const Ejecucion desconocida = Ejecutar({"0"}, "P 33*27*08 70*40*00\n");
    EXPECT_EQ(desconocida.Errores, "(entrada estándar):1: no se entiende «*» en «33*27*08»; la línea tiene 3 campos; "
                                   "se esperan 6 (grados, minutos y segundos de la latitud y de la longitud) o 7 con "
                                   "un identificador delante\n");
    // A band that is not the point's.
    const Ejecucion otraBanda = Ejecutar({"--entrada", "utm", "0"}, "P 19J 6297582.109 345093.459\n");
    EXPECT_EQ(otraBanda.Errores, "(entrada estándar):1: la banda de latitud «J» de la zona no es la del punto, que "
                                 "está en la banda H (de 40° a 32° S)\n");
    EXPECT_EQ(otraBanda.Estado, 1);
}

}  // namespace
