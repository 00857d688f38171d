// Tables with a header: their delimiter and columns, the reading of their
// rows (quotes of RFC 4180 included) and the names of the result columns.
#include "TablaLote.h"

#include "TextosNumericos.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

const LecturaEntrada kGd{FormaEntrada::Gd, SeparadorDecimal::Punto, false};
const LecturaEntrada kGdComa{FormaEntrada::Gd, SeparadorDecimal::Coma, false};
const LecturaEntrada kGms{FormaEntrada::Gms, SeparadorDecimal::Punto, false};
const LecturaEntrada kUtm{FormaEntrada::Utm, SeparadorDecimal::Punto, false};

OpcionesTabla Columnas(std::vector<std::pair<std::string, std::string>> columnas = {})
{
    OpcionesTabla opciones;
    opciones.Cabecera = true;
    opciones.Columnas = std::move(columnas);
    return opciones;
}

TEST(TablaLote, FindsTheDelimiterAndTheColumnsOfAHeader)
{
    struct Caso {
        const char* cabecera;
        OpcionesTabla opciones;
        LecturaEntrada entrada;
        char separador;
        std::size_t latitud;  // or the zone's, for the grid
        std::size_t longitud;  // or the northing's
        std::optional<std::size_t> identificador;
    };
    const Caso casos[] = {
        {"fid,Nombre,Latitud,Longitud", Columnas(), kGd, ',', 2, 3, 1},
        {"Punto;LAT;Long;Cota", Columnas(), kGd, ';', 1, 2, 0},
        {"id\tlatitud\tlongitud", Columnas(), kGms, '\t', 1, 2, 0},
        // A tab comes first, then ";", outside quotes.
        {"\"a;b\"\t\"Latitúd (S, grados)\"\tlat\tlon", Columnas(), kGd, '\t', 2, 3, std::nullopt},
        {"\"Nombre; clave\",Lat,Lon", Columnas(), kGd, ',', 1, 2, std::nullopt},
        // Named columns: as written, else without case or accents.
        {"Vértice;Y;X;Norte;Este", Columnas({{"lat", "Y"}, {"lon", "X"}, {"id", "vertice"}}), kGd, ';', 1, 2, 0},
        {"Huso;N;E;Nombre", Columnas(), kUtm, ';', 0, 1, 3},
        {"z;este;norte", Columnas({{"zona", "z"}}), kUtm, ';', 0, 2, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cabecera);
        DisposicionTabla disposicion;
        std::string mensaje;
        ASSERT_TRUE(DisponerTabla(caso.cabecera, caso.opciones, caso.entrada, disposicion, mensaje)) << mensaje;
        EXPECT_EQ(disposicion.Separador, caso.separador);
        EXPECT_EQ(disposicion.Cabecera, caso.cabecera);
        if (caso.entrada.Forma == FormaEntrada::Utm) {
            EXPECT_EQ(disposicion.Zona, caso.latitud);
            EXPECT_EQ(disposicion.Norte, caso.longitud);
        } else {
            EXPECT_EQ(disposicion.Latitud, caso.latitud);
            EXPECT_EQ(disposicion.Longitud, caso.longitud);
        }
        EXPECT_EQ(disposicion.Identificador, caso.identificador);
    }
    DisposicionTabla disposicion;
    std::string mensaje;
    ASSERT_TRUE(DisponerTabla("\"Nombre \"\"corto\"\"\" , lat,lon", Columnas(), kGd, disposicion, mensaje));
    EXPECT_EQ(disposicion.Nombres, (std::vector<std::string>{"Nombre \"corto\"", "lat", "lon"}));
    OpcionesTabla separador = Columnas();
    separador.Separador = ',';
    ASSERT_TRUE(DisponerTabla("a;b,lat,lon", separador, kGd, disposicion, mensaje));
    EXPECT_EQ(disposicion.Nombres.size(), 3u);
}

TEST(TablaLote, RefusesAHeaderWithoutTheColumnsItNeeds)
{
    struct Caso {
        const char* cabecera;
        OpcionesTabla opciones;
        LecturaEntrada entrada;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"Punto;Latitud;Longitud", Columnas({{"lat", "Lat"}}), kGd, "la cabecera no tiene la columna «Lat»"},
        {"Punto;Latitud;Longitud", Columnas({{"id", "Nombre"}}), kGd, "la cabecera no tiene la columna «Nombre»"},
        {"Punto;Y;X", Columnas(), kGd,
         "la cabecera no tiene columna de latitud (se busca por lat, latitud; nómbrela con --columnas lat=NOMBRE)"},
        {"Punto;Latitud;X", Columnas(), kGms,
         "la cabecera no tiene columna de longitud (se busca por lon, long, longitud; nómbrela con --columnas "
         "lon=NOMBRE)"},
        {"Punto;Norte;Este", Columnas(), kUtm,
         "la cabecera no tiene columna de zona (se busca por zona, huso; nómbrela con --columnas zona=NOMBRE, o dé la "
         "zona de todos los puntos con --huso-entrada 18|19)"},
        {"Punto", Columnas(), kGd,
         "la cabecera no tiene separador de columnas (tabulador, «;» o «,»); nómbrelo con --separador"},
        {"Punto,Latitud,Longitud", Columnas(), kGdComa,
         "las columnas se separan con «,»: --coma-decimal necesita otro separador (tabulador o «;»)"},
        {"Punto;Lat\x01;Lon", Columnas(), kGd, "la cabecera contiene caracteres de control (¿es un archivo binario?)"},
        {"Punto;\"Latitud;Longitud", Columnas(), kGd,
         "la cabecera tiene comillas sin cerrar en el campo 2 (un campo entre comillas no puede seguir en la línea "
         "siguiente)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cabecera);
        DisposicionTabla disposicion;
        std::string mensaje;
        EXPECT_FALSE(DisponerTabla(caso.cabecera, caso.opciones, caso.entrada, disposicion, mensaje));
        EXPECT_EQ(mensaje, caso.mensaje);
    }
}

TEST(TablaLote, NamesTheResultColumnsApartFromTheInputs)
{
    DisposicionTabla disposicion;
    std::string mensaje;
    ASSERT_TRUE(DisponerTabla("Punto;Latitud;Longitud;ZONA;Mensaje", Columnas(), kGd, disposicion, mensaje));
    EXPECT_EQ(NombresResultado(disposicion, false),
              (std::vector<std::string>{"kv_latitud", "kv_longitud", "kv_zona", "norte", "este", "precision",
                                        "kv_mensaje"}));
    EXPECT_EQ(NombresResultado(disposicion, true),
              (std::vector<std::string>{"kv_latitud", "kv_longitud", "kv_zona", "norte", "este", "kv_mensaje", "banda",
                                        "operacion_epsg", "limite_banda_km"}));
}

// A row's fields as the batch tool writes them are read back as they were,
// whatever delimiter the table has: quoted only when they must be.
TEST(TablaLote, ReadsBackTheFieldsItWrites)
{
    struct Texto {
        std::string Contenido;
        void Agregar(char c) { Contenido += c; }
        void Agregar(std::string_view t) { Contenido += t; }
    };
    const std::vector<std::string> campos{"V1", "", "Cerro \"El Plomo\"", "70°40'00\"W", "a,b;c\td", "\"", "Ñuñoa"};
    for (const char separador : {',', ';', '\t'}) {
        SCOPED_TRACE(std::string(1, separador));
        Texto fila;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            if (i > 0) {
                fila.Agregar(separador);
            }
            EscribirCampoCsv(fila, campos[i], separador);
        }
        std::vector<CampoFila> partes;
        std::string mensaje;
        bool abierta = false;
        ASSERT_TRUE(PartirFilaCsv(fila.Contenido, separador, partes, mensaje, abierta)) << fila.Contenido;
        ASSERT_EQ(partes.size(), campos.size());
        std::string almacen;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            EXPECT_EQ(ValorCampoCsv(partes[i], almacen, separador), campos[i]);
        }
    }
    // Unquoted where nothing asks for quotes.
    Texto simple;
    EscribirCampoCsv(simple, "P 1 (norte)", ',');
    EXPECT_EQ(simple.Contenido, "P 1 (norte)");
}

TEST(TablaLote, ReadsTheCoordinatesOfARowFromTheirColumns)
{
    DisposicionTabla disposicion;
    std::string mensaje;
    ASSERT_TRUE(DisponerTabla("fid,Nombre,Latitud,Longitud,Nota", Columnas(), kGd, disposicion, mensaje));
    LecturaFilas lectura;
    LineaAnalizada linea;
    AnalizarFila("1,\"Cerro \"\"El Plomo\"\", hito\", \"-33.2371\" ,-70.2175,\"a;b\"", disposicion, kGd, lectura,
                 linea);
    ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
    EXPECT_EQ(linea.Punto.Forma, FormaPunto::GradosDecimales);
    EXPECT_EQ(linea.Punto.Latitud, 33.2371);
    EXPECT_EQ(linea.Punto.Longitud, 70.2175);
    ASSERT_EQ(lectura.Campos.size(), 5u);
    EXPECT_EQ(lectura.Campos[1].Crudo, "\"Cerro \"\"El Plomo\"\", hito\"");
    EXPECT_EQ(lectura.Campos[2].Crudo, " \"-33.2371\" ");
    EXPECT_EQ(CamposQueFaltan(disposicion, lectura), 0u);

    // A short row is read as far as it goes, and is short of some columns.
    AnalizarFila("2,Corto,-33.45,-70.66", disposicion, kGd, lectura, linea);
    EXPECT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
    EXPECT_EQ(CamposQueFaltan(disposicion, lectura), 1u);

    struct Caso {
        const char* fila;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"3,Norte,33.45,-70.66,",
         "columna «Latitud»: «33.45» sin letra de hemisferio es una latitud norte: Chile continental está al sur y al "
         "oeste; escriba el número negativo o con S"},
        {"4,Corta,-33.45", "columna «Longitud»: está vacía"},
        {"5,Larga,-33.45,-70.66,x,y", "la fila tiene 6 campos y la cabecera 5"},
        {"6,\"sin cerrar,-33.45,-70.66",
         "comillas sin cerrar en el campo 2 (ninguna comilla lo cierra en las líneas siguientes)"},
        {"7,\"a\"b,-33.45,-70.66", "el campo 2 sigue tras sus comillas de cierre: «\"a\"b»"},
        {"7,\"dos\nlíneas\",\"-33.45\r\n\",-70.66", "columna «Latitud»: tiene un salto de línea entre sus comillas"},
        {"8,Coma,\"-33,45\",-70.66",
         "columna «Latitud»: «-33,45» no es un número de grados decimales (el separador decimal es el punto); "
         "--coma-decimal lee la coma como separador decimal"},
        // A control byte wherever it stands in the row: a binary file.
        {"9\x01,a,-33.45,-70.66", "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"10,Ñuñoa lejos,-33.45,-70.66,nota\x1F", "la línea contiene caracteres de control (¿es un archivo binario?)"},
        {"11,a\tb,-33.45\x7F,-70.66", "la línea contiene caracteres de control (¿es un archivo binario?)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fila);
        AnalizarFila(caso.fila, disposicion, kGd, lectura, linea);
        EXPECT_EQ(linea.Clase, ClaseLinea::Rechazada);
        EXPECT_EQ(linea.Mensaje, caso.mensaje);
    }
    // Tabs and bytes of accented letters are no control characters.
    AnalizarFila("13,\tÑuñoa ñandú\t,-33.45,-70.66,«ü»", disposicion, kGd, lectura, linea);
    EXPECT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
    AnalizarFila("6,\"sin cerrar,-33.45,-70.66", disposicion, kGd, lectura, linea);
    EXPECT_TRUE(lectura.ComillaAbierta);
    EXPECT_EQ(CamposQueFaltan(disposicion, lectura), 3u);
    for (const char* fila : {"", "  ", "# comentario,-33,-70"}) {
        AnalizarFila(fila, disposicion, kGd, lectura, linea);
        EXPECT_EQ(linea.Clase, ClaseLinea::SinPunto) << fila;
    }
}

TEST(TablaLote, ReadsEveryFormFromItsColumns)
{
    DisposicionTabla disposicion;
    std::string mensaje;
    LecturaFilas lectura;
    LineaAnalizada linea;
    ASSERT_TRUE(DisponerTabla("Punto\tLat\tLon", Columnas(), kGms, disposicion, mensaje));
    AnalizarFila("V1\t33°27'08,003\" S\t 70 40 0 ", disposicion, kGms, lectura, linea);
    ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
    EXPECT_EQ(linea.Punto.Forma, FormaPunto::Sexagesimal);
    EXPECT_EQ(linea.Punto.Sexagesimal[1], 27);
    EXPECT_EQ(linea.Punto.Sexagesimal[3], 70);
    AnalizarFila("V2\t33°27'\t70°40'E", disposicion, kGms, lectura, linea);
    EXPECT_EQ(linea.Mensaje, "columna «Lon»: «E»: Chile continental está al sur del ecuador y al oeste de Greenwich: la "
                             "latitud lleva S o Sur, o ninguna letra, y la longitud O, W u Oeste, o ninguna letra");

    // Six columns, found by the keys' names or named.
    for (const auto& [cabecera, columnas] : std::vector<std::pair<const char*, OpcionesTabla>>{
             {"Punto;lat_grados;lat_minutos;lat_segundos;lon_grados;lon_minutos;lon_segundos", Columnas()},
             {"P;G;M;S;G2;M2;S2", Columnas({{"lat_grados", "G"}, {"lat_minutos", "M"}, {"lat_segundos", "S"},
                                            {"lon_grados", "G2"}, {"lon_minutos", "M2"}, {"lon_segundos", "S2"}})}}) {
        SCOPED_TRACE(cabecera);
        ASSERT_TRUE(DisponerTabla(cabecera, columnas, kGms, disposicion, mensaje)) << mensaje;
        EXPECT_TRUE(disposicion.SeisColumnas);
        AnalizarFila("V1;33;27;\"08.003\";70;40;0", disposicion, kGms, lectura, linea);
        ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
        EXPECT_EQ(linea.Punto.Sexagesimal[2], static_cast<double>(LeerSegundos("08.003")));
        EXPECT_EQ(linea.Punto.Sexagesimal[4], 40);
        AnalizarFila("V2;33;60;0;70;40;0", disposicion, kGms, lectura, linea);
        EXPECT_EQ(linea.Mensaje, "columna «" + disposicion.Nombres[2] +
                                     "»: Los minutos deben estar comprendidos entre los 0 y 59");
        AnalizarFila("V3;33;27;-0.5;70;40;0", disposicion, kGms, lectura, linea);
        EXPECT_EQ(linea.Mensaje, "columna «" + disposicion.Nombres[3] +
                                     "»: Los segundos no pueden ser negativos: van de 0 a menos de 60");
    }
    EXPECT_FALSE(DisponerTabla("P;G;M;S;G2;M2;S2", Columnas({{"lat_grados", "G"}}), kGms, disposicion, mensaje));
    EXPECT_EQ(mensaje, "la cabecera no tiene columna de los minutos de la latitud (se busca por lat_minutos; nómbrela "
                       "con --columnas lat_minutos=NOMBRE)");

    const LecturaEntrada utmComa{FormaEntrada::Utm, SeparadorDecimal::Coma, false};
    ASSERT_TRUE(DisponerTabla("Vértice;Huso;Norte;Este", Columnas(), utmComa, disposicion, mensaje));
    AnalizarFila("PT-1;19S;6.297.582,109 m;345.093,459", disposicion, utmComa, lectura, linea);
    ASSERT_EQ(linea.Clase, ClaseLinea::Punto) << linea.Mensaje;
    EXPECT_EQ(linea.Punto.Zona, 19);
    EXPECT_EQ(linea.Punto.Norte, 6297582.109);
    EXPECT_EQ(linea.Punto.Este, 345093.459);
    AnalizarFila("PT-2;61;6297582;345093", disposicion, utmComa, lectura, linea);
    EXPECT_EQ(linea.Mensaje, "columna «Huso»: la zona «61» no existe: las zonas UTM van de 1 a 60");
    AnalizarFila("PT-3;19;345093;6297582", disposicion, utmComa, lectura, linea);
    EXPECT_EQ(linea.Mensaje, "el norte (345093) y el este (6297582) parecen intercambiados: en Chile continental el "
                             "norte pasa de 1000000 m y el este no llega; revise las columnas del norte y del este "
                             "(--columnas)");
    // A grid position outside the latitudes, refused on the road, is told by
    // its reason, with the columns; any other refusal as it is.
    const CaminoPunto camino(SentidoTransformacion::Psad56ASirgas);
    EXPECT_EQ(MensajeDeColumnas(disposicion, FormaEntrada::Utm, camino.Transformar(PuntoLeido::DeCuadricula(19, 8500000, 345093))),
              "columnas «Norte» y «Este»: La latitud debe estar comprendida entre los 17 y 60 grados");
    EXPECT_EQ(MensajeDeColumnas(disposicion, FormaEntrada::Utm, camino.Transformar(PuntoLeido::DeCuadricula(19, 3700000, 500000))),
              "No hay parámetros de transformación en esa área");
}

}  // namespace
}  // namespace kestrova
