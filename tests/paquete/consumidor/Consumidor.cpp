// A user's program on the installed library: one point along the one road of
// the texts layer, one routine of the core, the version. Prints the results
// as the window shows them and fails when anything differs from what the
// calculator gives for the same point.
#include <kestrova/CalculoVerticesGps.h>
#include <kestrova/ParametrosTransformacion.h>
#include <kestrova/PuntoTransformado.h>
#include <kestrova/VersionKestrova.h>

#include <cstdio>
#include <string>
#include <string_view>

int main()
{
    using namespace kestrova;
    int fallos = 0;
    const auto comprobar = [&fallos](bool condicion, const char* que) {
        if (!condicion) {
            std::printf("FALLO: %s\n", que);
            ++fallos;
        }
    };

#ifdef KESTROVA_VERSION_PAQUETE
    // The version that the package reports is the one of its headers.
    comprobar(std::string_view(KESTROVA_VERSION_PAQUETE) == kVersionKestrova, "la versión del paquete");
#endif
    const DatosSentido& datos = DatosDeSentido(SentidoTransformacion::SirgasAPsad56);
    const PuntoTransformado punto = TransformarPunto(datos.Sentido, datos.DatumOrigen, datos.DatumDestino,
                                                     AnguloSexagesimal{33, 27, 0.0f}, AnguloSexagesimal{70, 40, 0.0f});
    comprobar(punto.Desenlace == DesenlacePunto::Transformado, "el punto se transforma");
    const TextosResultado textos = TextosDeResultado(punto.Resultado, SeparadoresRegionales{});
    std::printf("Kestrova %s: %s %s %s %s %s%s\n", std::string(kVersionKestrova).c_str(), textos.Latitud.c_str(),
                textos.Longitud.c_str(), textos.Zona.c_str(), textos.Norte.c_str(), textos.Este.c_str(),
                textos.Precision.c_str());
    comprobar(textos.Latitud == "33° 26' 46.14" && textos.Longitud == "70° 39' 52.37", "la posición");
    comprobar(textos.Zona == "19" && textos.Norte == "6,297,955." && textos.Este == "345,277.", "la cuadrícula");
    comprobar(ZonaUtm(70.5).Zona == 19, "la zona de una longitud");
    return fallos == 0 ? 0 : 1;
}
