/*
 * Carries one conversion from its options to its exit status: it settles the plan, opens the
 * input, streams each planned layer's features into the output, and sends refused features to a
 * second output opened at the first refusal. ProcesarCapas builds a Proceso and turns its
 * exceptions into a message and the error status, while Ejecutar calls the steps in their order.
 * The addresses of the PlanCapa entries in plan_ key the layers of both outputs and the notices
 * given once per layer, so the plan's vector must not change once output layers exist. The GDAL
 * messages gathered in gdal_ are shared as well, and are cleared before steps whose complaints
 * will be reported.
 */
#include "ProcesoCapa.h"

#include "CodificacionDbf.h"
#include "EntradaCsv.h"
#include "ErroresGdal.h"
#include "ErroresSistema.h"
#include "EscrituraCapa.h"
#include "GeometriasWkb.h"
#include "Interrupcion.h"
#include "LectorEntidades.h"
#include "LineaProgreso.h"
#include "PlanEjecucion.h"
#include "PuntoTransformado.h"
#include "ReglasCapa.h"
#include "SistemasCoordenadas.h"
#include "TextosNumericos.h"
#include "TransformacionKestrova.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// A CSV ENTRADA up to this size has its stray quotes escaped, in memory; a
// larger one is read as it is, so that memory stays bounded.
constexpr std::uintmax_t kBytesCsvReparable = std::uintmax_t{64} << 20U;

// The same GDAL warning is shown this many times per layer at most.
constexpr std::size_t kAdvertenciasPorCapa = 5;

// A CSV cell as a number: as the user wrote it (LeerNumeroCelda, or
// LeerNumeroCeldaComa with a decimal comma); a typed column (a .csvt beside
// the file) as GDAL read it.
std::optional<double> NumeroDeCelda(const OGRFeature& entidad, int campo, bool comaDecimal)
{
    // A blank coordinate cell gives no number, and TransformarEntidad then refuses the row.
    if (!entidad.IsFieldSetAndNotNull(campo)) {
        return std::nullopt;
    }
    // comaDecimal has no say in a typed column, whose value GDAL has already parsed.
    const OGRFieldType tipo = entidad.GetFieldDefnRef(campo)->GetType();
    if (tipo == OFTReal || tipo == OFTInteger || tipo == OFTInteger64) {
        return entidad.GetFieldAsDouble(campo);
    }
    const char* celda = entidad.GetFieldAsString(campo);
    return comaDecimal ? LeerNumeroCeldaComa(celda) : LeerNumeroCelda(celda);
}

// What the run did, for the closing summary.
struct Totales {
    // Features read, refused ones included; added when a layer ends.
    std::uint64_t Entidades = 0;
    // Vertices of written features. A refused feature adds none, even if some of its vertices were
    // shifted before the refusal.
    std::uint64_t Vertices = 0;
    std::uint64_t Rechazadas = 0;
    // Indexed by band number, as Resumir looks them up by BandaTraslacion's Numero.
    std::array<std::uint64_t, RegistroEntidad::kBandasMaximas> VerticesPorBanda{};
};

// State of a single run. plan_ is declared before the outputs and so outlives them, which keeps
// their PlanCapa keys pointing at live entries; its Origen pointers belong to entrada_ and are
// good only while that dataset is open.
class Proceso {
public:
    // Opciones and Errores are kept by reference and must outlive the object. No file is opened
    // here.
    Proceso(const OpcionesCapa& Opciones, std::ostream& Errores)
        : opciones_(Opciones), errores_(Errores),
          progreso_(Errores, Opciones.Progreso)
    {
    }

    ~Proceso()
    {
        // The dataset is closed before its files in memory are unlinked, because GDAL may hold
        // them open until then.
        entrada_.reset();
        for (const std::string& archivo : enMemoria_) {
            VSIUnlink(archivo.c_str());
        }
    }
    // The object owns an open dataset and the in-memory files it deletes, so it is not to be
    // duplicated.
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    // Meant for one call per object, since counts and outputs are not reset. It returns the status
    // of a finished run; failures leave it as exceptions.
    int Ejecutar();

private:
    void Mensaje(const std::string& texto) { errores_ << kPrograma << ": " << texto << '\n'; }
    void AbrirEntrada();
    // The name GDAL reads a CSV ENTRADA by: its own, or a copy in memory
    // whose stray quotes are escaped.
    std::string RutaCsvLeida();
    void ComprobarComaDecimal() const;
    void TransformarCapa(const PlanCapa& plan);
    void TransformarEntidad(const PlanCapa& plan, const CapaSalida& salida, OGRFeature& entidad);
    // `punto`: a CSV row's point read from its columns, nullptr for none.
    void EscribirRechazada(const PlanCapa& plan, OGRFeature& entidad, const std::string& motivo,
                           const OGRGeometry* punto = nullptr);
    // The texts of `entidad` that are not UTF-8 read as Windows-1252, the
    // usual code page of the files that hold them here; told once per layer.
    void TextosEnUtf8(const PlanCapa& plan, OGRFeature& entidad);
    void MostrarAdvertencias(const std::string& capa, std::vector<std::string> advertencias);
    void Resumir(std::size_t capas);

    const OpcionesCapa& opciones_;
    std::ostream& errores_;
    // Collects what GDAL reports. Vaciar comes before a step so that HayFallo, ConDetalle or
    // Advertencias afterwards speak of that step and not of an earlier one.
    CapturaErroresGdal gdal_;
    LineaProgreso progreso_;

    // The CSV itself is stored before its companions, as RutaCsvLeida returns the first entry.
    std::vector<std::string> enMemoria_;  // the input's repaired files in GDAL's memory
    PlanEjecucion plan_;
    std::set<const PlanCapa*> sinMedidas_;  // the layers told that the output drops their measures
    std::set<const PlanCapa*> sinUtf8_;     // the layers told that texts not in UTF-8 were recoded
    GDALDatasetUniquePtr entrada_;
    SalidaAbierta salida_;
    // Has no Datos until EscribirRechazada needs it, so a run without refusals creates no second
    // output.
    SalidaAbierta rechazados_;
    // Reused for every feature; TransformarEntidad empties it first, then lets it gather over all
    // the geometry fields of that feature.
    RegistroEntidad registro_;
    Totales totales_;
};

// A CSV's point columns with a decimal comma, as kestrova-lote reads them:
// never in a file whose columns the comma separates.
void Proceso::ComprobarComaDecimal() const
{
    std::error_code error;
    const bool columnas = std::any_of(plan_.Capas.begin(), plan_.Capas.end(),
                                      [](const PlanCapa& capa) { return capa.Columnas.has_value(); });
    // Decimal commas matter only where points are read from columns, and a directory has no single
    // header line to examine.
    if (!columnas || fs::is_directory(opciones_.Entrada, error)) {
        return;
    }
    std::ifstream archivo(opciones_.Entrada, std::ios::binary);
    std::string cabecera;
    std::getline(archivo, cabecera);
    // With commas between columns, the cells 1,5 and 2,5 would be read as four: 1, 5, 2 and 5. The
    // check runs before AbrirSalida, which is why the message can say that nothing was written.
    if (SeparadorCsv(cabecera) == ',') {
        throw ErrorCapa(MensajeComaDecimalConComas("--coma-decimal") + "; no se escribió nada");
    }
}

std::string Proceso::RutaCsvLeida()
{
    const std::string ruta = opciones_.Entrada.string();
    std::error_code error;
    const std::uintmax_t tamano = fs::file_size(opciones_.Entrada, error);
    // The limit is 64 × 1,048,576 = 67,108,864 bytes: a file of exactly that size is still
    // examined, one byte more is left to GDAL on disk. So is a file whose size cannot be found.
    if (error || tamano > kBytesCsvReparable) {
        return ruta;
    }
    std::ifstream archivo(opciones_.Entrada, std::ios::binary);
    const std::string texto{std::istreambuf_iterator<char>(archivo), std::istreambuf_iterator<char>()};
    // No result means that there is nothing to escape, and the file is read under its own name.
    const std::optional<CsvReparado> reparado = RepararComillas(texto);
    if (!reparado) {
        return ruta;
    }
    // The repaired text under the same name in GDAL's memory, with the
    // column types and the system beside it.
    const std::string raiz = std::string("/vsimem/kestrova-capa/") + opciones_.Entrada.stem().string();
    // Stores one file and notes its name only if it could be opened, so the destructor unlinks
    // just the files made here.
    const auto guardar = [&](const std::string& destino, const std::string& contenido) {
        VSILFILE* memoria = VSIFOpenL(destino.c_str(), "wb");
        if (memoria != nullptr) {
            VSIFWriteL(contenido.data(), 1, contenido.size(), memoria);
            VSIFCloseL(memoria);
            enMemoria_.push_back(destino);
        }
    };
    guardar(raiz + opciones_.Entrada.extension().string(), reparado->Texto);
    // GDAL looks for these companions beside the CSV under the same base name, so they must move
    // with it: puntos.csv in memory needs puntos.csvt and puntos.prj in the same folder. Each is
    // optional.
    for (const char* acompanante : {".csvt", ".prj"}) {
        fs::path otro = opciones_.Entrada;
        otro.replace_extension(acompanante);
        if (fs::exists(otro, error)) {
            std::ifstream lectura(otro, std::ios::binary);
            guardar(raiz + acompanante,
                    std::string{std::istreambuf_iterator<char>(lectura), std::istreambuf_iterator<char>()});
        }
    }
    Mensaje("aviso: " + Comillas(ruta) + ", línea " + std::to_string(reparado->Linea) + ": la comilla (\") de " +
            Comillas(reparado->Campo) +
            ", en un campo sin comillas, se lee como parte de su texto, y así cada una de esas comillas");
    return enMemoria_.empty() ? ruta : enMemoria_.front();
}

// Either leaves an open dataset in entrada_ or throws ErrorCapa. The first opening finds the
// driver; a CSV, or a Shapefile with undeclared text encoding, is then opened again, since the
// options it needs are taken only on opening.
void Proceso::AbrirEntrada()
{
    const std::string ruta = opciones_.Entrada.string();
    std::error_code error;
    if (!fs::exists(opciones_.Entrada, error)) {
        throw ErrorCapa("no existe la ENTRADA " + Comillas(ruta));
    }
    const bool directorio = fs::is_directory(opciones_.Entrada, error);
    // A directory needs search permission as well as read permission: listing its names is not
    // enough to open the files inside.
    if (::access(ruta.c_str(), directorio ? R_OK | X_OK : R_OK) != 0) {
        throw ErrorCapa("no se puede leer la ENTRADA " + Comillas(ruta) + ": " + Motivo(errno));
    }
    // Cleared so that HayFallo below judges these openings alone.
    gdal_.Vaciar();
    entrada_.reset(GDALDataset::Open(ruta.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
    if (entrada_ && entrada_->GetDriver() != nullptr && EQUAL(entrada_->GetDriver()->GetDescription(), "CSV")) {
        // A CSV's WKT column becomes the geometry, and leaves the attributes.
        const char* const opciones[] = {"KEEP_GEOM_COLUMNS=NO", nullptr};
        // A directory of CSV files is opened as it is; the repair in memory handles a single file.
        const std::string leida = directorio ? ruta : RutaCsvLeida();
        entrada_.reset(GDALDataset::Open(leida.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                         nullptr, opciones));
    }
    // Tested before the general failure, so that a directory gets the message that fits it.
    if (!entrada_ && directorio) {
        throw ErrorCapa("la ENTRADA " + Comillas(ruta) + " es un directorio sin capas que GDAL conozca");
    }
    // A dataset that opened while GDAL reported a failure is refused too, rather than converted in
    // part.
    if (!entrada_ || gdal_.HayFallo()) {
        throw ErrorCapa(gdal_.ConDetalle("no se puede leer la ENTRADA " + Comillas(ruta) +
                                         ": no es una capa vectorial que GDAL conozca, o está dañada"));
    }
    // A Shapefile's table that declares no code page and is not UTF-8,
    // unless the user chose the code page.
    if (EQUAL(entrada_->GetDriver()->GetDescription(), "ESRI Shapefile") &&
        CPLGetConfigOption("SHAPE_ENCODING", nullptr) == nullptr) {
        // CPLStringList takes over the list that GetFileList allocates, and frees it.
        const CPLStringList archivos(entrada_->GetFileList());
        std::string supuestos;
        const char* codificacion = "";
        for (int i = 0; i < archivos.size(); ++i) {
            if (const char* supuesta = CodificacionSupuesta(archivos[i]); supuesta[0] != '\0') {
                // ENCODING applies to the whole dataset, so a single value is kept, the last one
                // found, while the notice names each file concerned.
                codificacion = supuesta;
                supuestos += (supuestos.empty() ? "" : ", ") + Comillas(archivos[i]);
            }
        }
        if (codificacion[0] != '\0') {
            const std::string opcion = std::string("ENCODING=") + codificacion;
            const char* const opciones[] = {opcion.c_str(), nullptr};
            entrada_.reset(GDALDataset::Open(ruta.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                             nullptr, opciones));
            if (!entrada_) {
                throw ErrorCapa(gdal_.ConDetalle("no se puede leer la ENTRADA " + Comillas(ruta)));
            }
            Mensaje("aviso: " + supuestos + " no dice en qué codificación están sus textos (no hay .cpg) y no son "
                    "UTF-8: se leen como Windows-1252; si es otra, indíquela con la variable SHAPE_ENCODING "
                    "(p. ej., SHAPE_ENCODING=ISO-8859-15 kestrova-capa ...)");
        }
    }
}

// Reports and counts the refusal, then writes the feature with its original geometries and the
// reason. The output and the layer are created on first need; the count also decides the exit
// status and whether the summary names the refusals' path.
void Proceso::EscribirRechazada(const PlanCapa& plan, OGRFeature& entidad, const std::string& motivo,
                                const OGRGeometry* punto)
{
    const std::string nombre = plan.Origen->GetName();
    Mensaje(LineaRechazada(nombre, entidad.GetFID(), motivo));
    ++totales_.Rechazadas;
    if (!rechazados_.Datos) {
        AbrirSalida(rechazados_, plan_.RutaRechazados, *plan_.FormatoRechazados, gdal_);
    }
    // Keyed by the plan's address, so each source layer gets one refusal layer however many
    // features it loses.
    auto capa = rechazados_.Capas.find(&plan);
    if (capa == rechazados_.Capas.end()) {
        // A layer is created outside a transaction.
        rechazados_.Transaccion->Terminar();
        capa = rechazados_.Capas
                   .emplace(&plan, CrearCapa(*rechazados_.Datos, *plan_.FormatoRechazados, plan, true, gdal_,
                                             rechazados_.Nombre()))
                   .first;
        // Features are grouped again from here, both this layer's and those of layers that already
        // existed.
        rechazados_.Transaccion->Empezar();
    }
    const CapaSalida& salida = capa->second;
    OGRFeatureUniquePtr copia(OGRFeature::CreateFeature(salida.Capa->GetLayerDefn()));
    // Mapa tells GDAL which target field receives each source field, as the two layers need not
    // number them alike.
    copia->SetFieldsFrom(&entidad, salida.Mapa.data(), TRUE);
    TextosEnUtf8(plan, *copia);
    // Geometry fields are matched by position, so the refusal layer must keep them in the source's
    // order. SetGeomField stores copies, and the source feature keeps its own.
    for (int campo = 0; campo < entidad.GetGeomFieldCount(); ++campo) {
        copia->SetGeomField(campo, entidad.GetGeomFieldRef(campo));
    }
    // A point read from columns is not part of the source feature, so it is set separately; the
    // caller keeps ownership of it.
    if (punto != nullptr) {
        copia->SetGeomField(0, punto);
    }
    // No band is named, because the geometry goes out unshifted.
    copia->SetField(salida.CampoBandas, "");
    copia->SetField(salida.CampoAviso, motivo.c_str());
    // Where source FIDs are not kept, OGRNullFID lets the driver assign one.
    copia->SetFID(salida.ConservaFid ? entidad.GetFID() : OGRNullFID);
    gdal_.Vaciar();
    EscribirEntidad(rechazados_, salida, *copia, entidad.GetFID(), nombre, gdal_);
}

// Changes the feature in place, so callers pass the output copy and the source feature keeps its
// bytes. Only set, non-null string fields are examined; valid UTF-8 is left alone.
void Proceso::TextosEnUtf8(const PlanCapa& plan, OGRFeature& entidad)
{
    for (int campo = 0; campo < entidad.GetFieldCount(); ++campo) {
        if (entidad.GetFieldDefnRef(campo)->GetType() != OFTString || !entidad.IsFieldSetAndNotNull(campo)) {
            continue;
        }
        const char* texto = entidad.GetFieldAsString(campo);
        if (CPLIsUTF8(texto, -1)) {
            continue;
        }
        // For example, ñ is the single byte F1 in Windows-1252 and becomes C3 B1 in UTF-8.
        // SetField copies the text, so the buffer can be freed at once; texto must not be used
        // after it.
        char* recodificado = CPLRecode(texto, "CP1252", CPL_ENC_UTF8);
        entidad.SetField(campo, recodificado);
        CPLFree(recodificado);
        // insert reports true only for the layer's first such text. The field was already
        // replaced, so the message shows it readable.
        if (sinUtf8_.insert(&plan).second) {
            Mensaje("aviso: en la capa " + Comillas(plan.Origen->GetName()) + ", textos que no son UTF-8 (el campo " +
                    Comillas(entidad.GetFieldDefnRef(campo)->GetNameRef()) + ": " + Comillas(entidad.GetFieldAsString(campo)) +
                    ") se leen como Windows-1252, y así los demás que no lo son");
        }
    }
}

// Joins the reader's warnings, which come first, with those now held in gdal_. Different texts are
// shown once each, up to five: A, A, B, C, D, E, F prints A to E.
void Proceso::MostrarAdvertencias(const std::string& capa, std::vector<std::string> advertencias)
{
    const std::vector<std::string> escritura = gdal_.Advertencias();
    advertencias.insert(advertencias.end(), escritura.begin(), escritura.end());
    std::vector<std::string> vistas;
    for (const std::string& advertencia : advertencias) {
        if (std::find(vistas.begin(), vistas.end(), advertencia) == vistas.end() &&
            vistas.size() < kAdvertenciasPorCapa) {
            vistas.push_back(advertencia);
            Mensaje("aviso de GDAL en la capa " + Comillas(capa) + ": " + AdvertenciaEnCastellano(advertencia));
        }
    }
}

// Sends the feature to one of the two outputs: transformed to salida_, or as it was to
// rechazados_. An empty motivo means that nothing has refused it so far, and one refused geometry
// field refuses the whole feature.
void Proceso::TransformarEntidad(const PlanCapa& plan, const CapaSalida& salida, OGRFeature& entidad)
{
    registro_.Vaciar();
    OGRFeatureUniquePtr nueva(OGRFeature::CreateFeature(salida.Capa->GetLayerDefn()));
    nueva->SetFieldsFrom(&entidad, salida.Mapa.data(), TRUE);
    TextosEnUtf8(plan, *nueva);
    std::string motivo;
    std::unique_ptr<OGRPoint> punto;
    if (plan.Columnas) {
        const std::optional<double> x = NumeroDeCelda(entidad, plan.Columnas->X, opciones_.ComaDecimal);
        const std::optional<double> y = NumeroDeCelda(entidad, plan.Columnas->Y, opciones_.ComaDecimal);
        // One missing coordinate is enough to refuse the row. No point is passed on, since none
        // could be built.
        if (!x || !y) {
            gdal_.Vaciar();
            const char* celdaX = entidad.GetFieldAsString(plan.Columnas->X);
            const char* celdaY = entidad.GetFieldAsString(plan.Columnas->Y);
            // The hint of en-US thousands, of the first cell that has them;
            // otherwise that of a decimal comma.
            std::string pista;
            for (const char* celda : {celdaX, celdaY}) {
                pista = pista.empty() && !opciones_.ComaDecimal ? PistaSinMiles(celda) : pista;
            }
            if (pista.empty() && !opciones_.ComaDecimal && (CeldaConComaDecimal(celdaX) || CeldaConComaDecimal(celdaY))) {
                pista = PistaComaDecimal("--coma-decimal");
            }
            EscribirRechazada(plan, entidad,
                              MotivoColumnasSinNumero(entidad.GetFieldDefnRef(plan.Columnas->X)->GetNameRef(),
                                                      entidad.GetFieldDefnRef(plan.Columnas->Y)->GetNameRef(), celdaX,
                                                      celdaY) +
                                  pista);
            return;
        }
        punto = std::make_unique<OGRPoint>(*x, *y);
    }
    // Stops at the first refusal. The position in the plan is also the geometry field's index in
    // the feature, so both must keep the same order.
    for (std::size_t campo = 0; campo < plan.Geometrias.size() && motivo.empty(); ++campo) {
        const int indice = static_cast<int>(campo);
        const OGRGeometry* geometria = punto ? punto.get() : entidad.GetGeomFieldRef(indice);
        // A null geometry is no refusal: the field stays unset, and the feature is still written
        // with its attributes.
        if (geometria == nullptr) {
            continue;
        }
        // An empty geometry has no vertex to shift (an empty point's are NaN).
        if (geometria->IsEmpty()) {
            nueva->SetGeomField(indice, geometria);
            continue;
        }
        // The insertion comes last in the condition, so a layer is marked as told only when a
        // measured geometry really meets a format without measures.
        if (!plan_.Formato->GuardaMedidas && geometria->IsMeasured() && sinMedidas_.insert(&plan).second) {
            Mensaje("aviso: en la capa " + Comillas(plan.Origen->GetName()) +
                    ", las medidas (M) de las geometrías se pierden: el formato " +
                    std::string(plan_.Formato->Nombre) + " no las guarda");
        }
        // A copy: a refused feature goes out untouched, and GDAL may have
        // shifted part of a collection before a refused vertex.
        std::unique_ptr<OGRGeometry> copia(geometria->clone());
        switch (RecorrerGeometria(*copia, *plan.Geometrias[campo].Transformacion, registro_)) {
        case Recorrido::Trasladada:
            // SetGeomFieldDirectly takes ownership, hence release; a copy that is refused instead
            // is freed at the end of the pass.
            nueva->SetGeomFieldDirectly(indice, copia.release());
            break;
        case Recorrido::Rechazada:
            motivo = registro_.Motivo;
            break;
        case Recorrido::SinRecorrer:
            motivo = gdal_.ConDetalle(kMotivoSinRecorrer);
            break;
        }
    }
    if (!motivo.empty()) {
        // GDAL's complaint of a partial reprojection is this refusal.
        gdal_.Vaciar();
        EscribirRechazada(plan, entidad, motivo, punto.get());
        return;
    }
    // The texts cover the whole feature, since registro_ has gathered from all its geometry
    // fields.
    nueva->SetField(salida.CampoBandas, registro_.Bandas().c_str());
    nueva->SetField(salida.CampoAviso, registro_.Aviso().c_str());
    nueva->SetFID(salida.ConservaFid ? entidad.GetFID() : OGRNullFID);
    EscribirEntidad(salida_, salida, *nueva, entidad.GetFID(), plan.Origen->GetName(), gdal_);
    // Added only after the write, so a feature refused at its second geometry field does not count
    // the vertices of its first.
    totales_.Vertices += registro_.Vertices;
    for (std::size_t banda = 0; banda < registro_.VerticesPorBanda.size(); ++banda) {
        totales_.VerticesPorBanda[banda] += registro_.VerticesPorBanda[banda];
    }
}

void Proceso::TransformarCapa(const PlanCapa& plan)
{
    OGRLayer& origen = *plan.Origen;
    const std::string nombre = origen.GetName();
    // Ejecutar must have created the layer already; at() throws if it has not.
    const CapaSalida& salida = salida_.Capas.at(&plan);
    std::uint64_t entidades = 0;
    // The running totals are noted here so that the layer's share comes out by subtraction: 120
    // vertices before and 150 after give 30 for this layer.
    std::uint64_t rechazadasAntes = totales_.Rechazadas;
    std::uint64_t verticesAntes = totales_.Vertices;
    // FALSE asks GDAL not to scan the layer just to count it, so the count may be unknown (-1).
    progreso_.Empezar(nombre, origen.GetFeatureCount(FALSE));
    gdal_.Vaciar();
    LectorEntidades lector(origen, Comillas(opciones_.Entrada.string()));
    for (;;) {
        std::vector<OGRFeatureUniquePtr> lote = lector.Siguientes();
        // An empty batch is the reader's sign that the layer has ended.
        if (lote.empty()) {
            break;
        }
        for (OGRFeatureUniquePtr& entidad : lote) {
            // Asked before each feature, not once per batch, so a request to stop does not wait
            // for a whole batch.
            ComprobarInterrupcion();
            TransformarEntidad(plan, salida, *entidad);
            progreso_.Avanzar(++entidades);
        }
    }
    // The progress line is ended before the warnings and the layer's own line are written to the
    // same stream.
    progreso_.Terminar();
    totales_.Entidades += entidades;
    MostrarAdvertencias(nombre, lector.Advertencias());
    Mensaje(LineaCapa(nombre, entidades, totales_.Vertices - verticesAntes, totales_.Rechazadas - rechazadasAntes));
}

void Proceso::Resumir(std::size_t capas)
{
    std::string resumen = "total: " + Plural(capas, "capa", "capas") + ", " +
                          Plural(totales_.Entidades, "entidad", "entidades") + ", " +
                          Plural(totales_.Vertices, "vértice transformado", "vértices transformados") + ", " +
                          Plural(totales_.Rechazadas, "entidad rechazada", "entidades rechazadas");
    if (totales_.Rechazadas > 0) {
        resumen += " (en " + Comillas(plan_.RutaRechazados.string()) + ")";
    }
    Mensaje(resumen);
    // Bands follow the order of BandasTraslacion, and those without vertices are left out. The
    // size test keeps a band number beyond the array from being used as an index.
    for (const BandaTraslacion& banda : BandasTraslacion(opciones_.Sentido)) {
        const auto numero = static_cast<std::size_t>(banda.Numero);
        if (numero < totales_.VerticesPorBanda.size() && totales_.VerticesPorBanda[numero] > 0) {
            Mensaje(LineaBanda(banda, totales_.VerticesPorBanda[numero]));
        }
    }
}

// The order matters: the plan and its checks come before AbrirSalida, so their faults leave
// nothing written, and the final names are given only after both outputs have been closed.
int Proceso::Ejecutar()
{
    plan_ = PlanearEjecucion(opciones_);
    AbrirEntrada();
    PlanearCapas(plan_, *entrada_, opciones_, [this](const std::string& texto) { Mensaje(texto); });
    if (opciones_.ComaDecimal) {
        ComprobarComaDecimal();
    }

    AbrirSalida(salida_, opciones_.Salida, *plan_.Formato, gdal_);
    // All layers are created before the transaction starts, as creation has to stay outside it.
    // plan_.Capas is complete by now, so the addresses used as keys stay valid.
    for (const PlanCapa& plan : plan_.Capas) {
        const CapaSalida& capa =
            salida_.Capas.emplace(&plan, CrearCapa(*salida_.Datos, *plan_.Formato, plan, false, gdal_, salida_.Nombre()))
                .first->second;
        for (const std::string& perdida : capa.Perdidas) {
            Mensaje("aviso: en la capa " + Comillas(plan.Origen->GetName()) + ", " + perdida);
        }
    }
    salida_.Transaccion->Empezar();
    for (const PlanCapa& plan : plan_.Capas) {
        TransformarCapa(plan);
    }
    if (rechazados_.Datos) {
        CerrarSalida(rechazados_, gdal_);
    }
    // GDAL builds a GeoPackage's spatial index now, which takes a while.
    progreso_.Mostrar("terminando de escribir " + Comillas(opciones_.Salida.string()) + "...");
    CerrarSalida(salida_, gdal_);
    progreso_.Terminar();
    // Both are whole: the refused features take their name first, so that
    // the output takes its own only when everything beside it is there.
    if (rechazados_.Temporal) {
        rechazados_.Temporal->Confirmar(opciones_.Sobrescribir);
    }
    // The refusals may already have their final name when this fails. They are withdrawn so as not
    // to stand beside an output that does not exist, and the error goes on to ProcesarCapas.
    try {
        salida_.Temporal->Confirmar(opciones_.Sobrescribir);
    } catch (const ErrorCapa&) {
        if (rechazados_.Temporal) {
            rechazados_.Temporal->Retirar();
        }
        throw;
    }
    // Old refusals are removed only with leave to overwrite and when this run refused nothing. A
    // removal that fails is ignored, as the output is already in place.
    if (!rechazados_.Datos && totales_.Rechazadas == 0 && opciones_.Sobrescribir) {
        // The refused features of an earlier run are no longer true.
        std::error_code error;
        for (const fs::path& viejo : ArchivosExistentes(plan_.RutaRechazados, *plan_.FormatoRechazados)) {
            fs::remove(viejo, error);
        }
    }
    Resumir(plan_.Capas.size());
    return totales_.Rechazadas > 0 ? kSalidaConRechazos : kSalidaCompleta;
}

}  // namespace

// Seventeen significant digits tell any two doubles apart: 0.1 + 0.2 is written
// 0.30000000000000004, whereas fifteen digits would give 0.3, another number.
void PrepararGdal()
{
    // Coordinates written as text (KML, CSV's WKT) keep every bit. GDAL reads
    // the setting once, the first time it writes a geometry as text.
    CPLSetConfigOption("OGR_WKT_PRECISION", "17");
    GDALAllRegister();
}

// The Proceso lives inside the try, so its datasets are closed and its files in memory removed
// before a handler prints the message. The last return is reached only through a handler.
int ProcesarCapas(const OpcionesCapa& Opciones, std::ostream& Errores)
{
    try {
        Proceso proceso(Opciones, Errores);
        return proceso.Ejecutar();
    } catch (const ErrorCapa& error) {
        Errores << kPrograma << ": " << error.what() << '\n';
    } catch (const std::exception& error) {
        Errores << kPrograma << ": " << error.what() << '\n';
    }
    return kSalidaError;
}

}  // namespace kestrova
