#include "TuberiaRejilla.h"

#include "CalculoVerticesGps.h"

#include <algorithm>
#include <cstdio>

namespace kestrova {

std::string NombreRejillaInstalada(SentidoTransformacion Sentido)
{
    std::string nombre(DatosDeSentido(Sentido).Nombre);
    std::replace(nombre.begin(), nombre.end(), '-', '_');
    return "kestrova_" + nombre + ".tif";
}

std::string TuberiaRejilla(SentidoTransformacion Sentido, DestinoTubo Destino, ProgramaTubo Programa)
{
    // ogr2ogr hands geographic coordinates latitude first.
    const bool latitudPrimero = Programa == ProgramaTubo::Ogr2ogr;
    std::string tuberia = "+proj=pipeline";
    if (latitudPrimero) {
        tuberia += " +step +proj=axisswap +order=2,1";
    }
    tuberia += " +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=hgridshift +grids=" +
               NombreRejillaInstalada(Sentido);
    if (Destino == DestinoTubo::Geograficas) {
        tuberia += " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
        if (latitudPrimero) {
            tuberia += " +step +proj=axisswap +order=2,1";
        }
        return tuberia;
    }
    Elipsoide destino;
    ParametrosElipsoide(DatosDeSentido(Sentido).DatumDestino, destino);
    char utm[160];
    std::snprintf(utm, sizeof utm, " +step +proj=utm +zone=%d +south +a=%.17g +b=%.17g",
                  Destino == DestinoTubo::Utm18 ? 18 : 19, destino.a, destino.b);
    return tuberia + utm;
}

}  // namespace kestrova
