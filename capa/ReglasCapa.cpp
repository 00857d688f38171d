/*
 * Decides which coordinate systems a run may take and give, and words the messages about them,
 * about the added fields and about the counts. The functions keep no state: most system rules
 * start from DatosDeSentido, which gives the source and target datum of the direction.
 * ElegirDestino checks the user's choices first, and SistemaDestino then applies its result to a
 * given source system. Choices that break a rule are thrown as ErrorCapa, while the text functions
 * only return their wording.
 */
#include "ReglasCapa.h"

#include "ErroresGdal.h"
#include "PuntoTransformado.h"

#include <string>

namespace kestrova {

std::string AvisoApartado(std::string_view Sujeto, std::string_view Suyo, std::string_view Elegido)
{
    return std::string(Sujeto) + " ya tiene un campo " + Comillas(std::string(Suyo)) +
           ", que se conserva; el de esta transformación se llama " + Comillas(std::string(Elegido));
}

// Picks a name for each of the tool's two fields against the names in Campos, and adds a notice
// for each name that had to change.
CamposPropios NombrarCamposPropios(std::string_view Sujeto, const std::vector<std::string>& Campos)
{
    CamposPropios propios{NombreApartado(kCampoBandas, Campos), NombreApartado(kCampoAviso, Campos), {}};
    // The pairs hold references to the names inside propios, not copies; adding to Avisos does not
    // disturb them.
    for (const auto& [propio, elegido] :
         {std::pair<const char*, const std::string&>{kCampoBandas, propios.Bandas},
          std::pair<const char*, const std::string&>{kCampoAviso, propios.Aviso}}) {
        if (elegido != propio) {
            // A changed name implies that Campos holds a field that clashes, so CampoDeNombre is
            // dereferenced without a test. Both functions must therefore agree on what counts as
            // the same name.
            propios.Avisos.push_back(AvisoApartado(Sujeto, *CampoDeNombre(propio, Campos), elegido));
        }
    }
    return propios;
}

// Matches the exact spelling, lower case only, with or without the accent. Geographic forms carry
// zone 0, because forms are compared by zone as well. No result means an unknown name.
std::optional<FormaDestino> FormaDestinoDeNombre(std::string_view Nombre)
{
    if (Nombre == "geograficas" || Nombre == "geográficas") {
        return FormaDestino{FormaCoordenadas::Geograficas, 0};
    }
    if (Nombre == "utm18") {
        return FormaDestino{FormaCoordenadas::Utm, 18};
    }
    if (Nombre == "utm19") {
        return FormaDestino{FormaCoordenadas::Utm, 19};
    }
    return std::nullopt;
}

std::string MotivoFormaDesconocida(std::string_view Nombre)
{
    return "forma de destino desconocida: «" + std::string(Nombre) + "»; use geograficas, utm18 o utm19";
}

// Accepts a code only if its system is on the source datum of the direction. An unknown code and
// one of another datum get the same message, which lists the codes that would do.
const SistemaCapa& SistemaForzado(SentidoTransformacion Sentido, int Codigo, const NombresOpciones& Opciones)
{
    const DatosSentido& datos = DatosDeSentido(Sentido);
    const SistemaCapa* sistema = SistemaDeCodigo(Codigo);
    if (sistema == nullptr || sistema->Datum != datos.DatumOrigen) {
        throw ErrorCapa(std::string(Opciones.CrsOrigen) + " EPSG:" + std::to_string(Codigo) + " no es un sistema de " +
                        std::string(datos.DatumOrigen) + ", el datum de origen del sentido " +
                        std::string(datos.Nombre) + ": use " + SistemasDeDatum(datos.DatumOrigen));
    }
    return *sistema;
}

DestinoElegido ElegirDestino(SentidoTransformacion Sentido, std::optional<FormaDestino> Destino,
                             std::optional<int> CrsDestino, const NombresOpciones& Opciones)
{
    const DatosSentido& datos = DatosDeSentido(Sentido);
    // Without a chosen code, the form asked for is passed on as it is; an empty one later means
    // that each source keeps its own.
    DestinoElegido elegido{Destino, nullptr};
    if (!CrsDestino) {
        return elegido;
    }
    const std::string opcion(Opciones.CrsDestino);
    // A code picks among SIRGAS realizations, so it is refused when the direction gives another
    // datum.
    if (datos.DatumDestino != "SIRGAS") {
        throw ErrorCapa(opcion + " elige la realización de SIRGAS de la salida; el sentido " +
                        std::string(datos.Nombre) + " da " + std::string(datos.DatumDestino));
    }
    elegido.Elegido = SistemaDeCodigo(*CrsDestino);
    // The null test must come first, as the others read the system. One that is not Vigente is
    // refused even on the right datum.
    if (elegido.Elegido == nullptr || elegido.Elegido->Datum != "SIRGAS" || !elegido.Elegido->Vigente) {
        throw ErrorCapa(opcion + " EPSG:" + std::to_string(*CrsDestino) +
                        " no es una realización de SIRGAS (ni WGS 84) en geográficas o UTM 18S/19S: use " +
                        SistemasDeDatum("SIRGAS"));
    }
    // The code brings its own form and zone, so asking for utm18 along with a zone 19 code is a
    // contradiction and stops the run; asking for utm19 with it is accepted.
    const FormaDestino suya{elegido.Elegido->Forma, elegido.Elegido->Zona};
    if (Destino && *Destino != suya) {
        throw ErrorCapa(opcion + " EPSG:" + std::to_string(*CrsDestino) + " no tiene la forma que pide " +
                        std::string(Opciones.Destino));
    }
    elegido.Forma = suya;
    return elegido;
}

const SistemaCapa& SistemaDestino(SentidoTransformacion Sentido, const SistemaCapa& Origen,
                                  const DestinoElegido& Destino)
{
    // A chosen code wins for every source, whatever form that source has.
    if (Destino.Elegido != nullptr) {
        return *Destino.Elegido;
    }
    const DatosSentido& datos = DatosDeSentido(Sentido);
    // With no form asked for, a source in UTM zone 19 gives UTM zone 19 on the target datum; with
    // utm18 asked for, the same source gives zone 18.
    const FormaDestino forma = Destino.Forma.value_or(FormaDestino{Origen.Forma, Origen.Zona});
    const SistemaCapa* destino = SistemaDe(datos.DatumDestino, forma.Forma, forma.Zona);
    if (destino == nullptr) {
        throw ErrorCapa("no hay sistema de " + std::string(datos.DatumDestino) + " para esa forma");
    }
    return *destino;
}

// Null, meaning a system that was not recognised, counts as not being a source, so callers need no
// test of their own.
bool SistemaDeOrigen(const SistemaCapa* Sistema, SentidoTransformacion Sentido)
{
    return Sistema != nullptr && Sistema->Datum == DatosDeSentido(Sentido).DatumOrigen;
}

std::string MotivoSinSistema(std::string_view Sujeto, std::string_view Remedio, SentidoTransformacion Sentido)
{
    return std::string(Sujeto) + " no declara su sistema de coordenadas: " + std::string(Remedio) + ", uno de " +
           SistemasDeDatum(DatosDeSentido(Sentido).DatumOrigen);
}

// Origen may be null for an unrecognised system; its datum is then left out of the text.
std::string MotivoSistemaAjeno(std::string_view Sujeto, const OGRSpatialReference& Srs, const SistemaCapa* Origen,
                               SentidoTransformacion Sentido)
{
    const DatosSentido& datos = DatosDeSentido(Sentido);
    return std::string(Sujeto) + " está en " + DescribirSistema(Srs) +
           (Origen != nullptr ? ", de " + std::string(Origen->Datum) : std::string()) + "; el sentido " +
           std::string(datos.Nombre) + " transforma capas de " + std::string(datos.DatumOrigen) + " (" +
           SistemasDeDatum(datos.DatumOrigen) + ")";
}

// Finds the source system from a written definition. Forzado stands in only for a definition that
// is empty, unreadable or undefined: one that names another datum is refused even when Forzado is
// given.
const SistemaCapa& SistemaDeDefinicion(SentidoTransformacion Sentido, std::string_view Sujeto,
                                       const std::string& Definicion, std::string_view Remedio, std::string* Como,
                                       const SistemaCapa* Forzado)
{
    OGRSpatialReference srs;
    const bool leida = !Definicion.empty() && srs.SetFromUserInput(Definicion.c_str()) == OGRERR_NONE;
    if (!leida || SistemaIndefinido(srs)) {
        if (Forzado != nullptr) {
            return *Forzado;
        }
        throw ErrorCapa(MotivoSinSistema(Sujeto, Remedio, Sentido));
    }
    const SistemaCapa* origen = IdentificarSistema(srs, Como);
    // Passing this test also proves that origen is not null, which the return relies on.
    if (!SistemaDeOrigen(origen, Sentido)) {
        throw ErrorCapa(MotivoSistemaAjeno(Sujeto, srs, origen, Sentido));
    }
    return *origen;
}

// An empty or unreadable definition gives an empty text instead of an error.
std::string DescribirDefinicion(const std::string& Definicion)
{
    OGRSpatialReference srs;
    if (Definicion.empty() || srs.SetFromUserInput(Definicion.c_str()) != OGRERR_NONE) {
        return "";
    }
    return DescribirSistema(srs);
}

// Only 1 takes the singular: "0 entidades", "1 entidad", "2 entidades".
std::string Plural(std::uint64_t Cuantos, std::string_view Singular, std::string_view Varios)
{
    return std::to_string(Cuantos) + " " + std::string(Cuantos == 1 ? Singular : Varios);
}

std::string LineaRechazada(std::string_view Capa, long long Fid, std::string_view Motivo)
{
    return "capa " + Comillas(Capa) + ", FID " + std::to_string(Fid) + ": rechazada, " + std::string(Motivo);
}

// Entidades includes the refused ones: 10 entities with 2 refused means that 8 were transformed.
std::string LineaCapa(std::string_view Capa, std::uint64_t Entidades, std::uint64_t Vertices,
                      std::uint64_t Rechazadas)
{
    return "capa " + Comillas(Capa) + ": " + Plural(Entidades, "entidad", "entidades") + ", " +
           Plural(Vertices, "vértice", "vértices") + ", " + Plural(Rechazadas, "rechazada", "rechazadas");
}

std::string LineaBanda(const BandaTraslacion& Banda, std::uint64_t Vertices)
{
    return "banda " + std::to_string(Banda.Numero) + " (" + TextoBanda(Banda) + "): " +
           Plural(Vertices, "vértice", "vértices");
}

}  // namespace kestrova
