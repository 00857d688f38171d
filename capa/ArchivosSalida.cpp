#include "ArchivosSalida.h"

#include "ErroresGdal.h"
#include "ErroresSistema.h"
#include "RenombreSinReemplazo.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

const std::array<FormatoCapa, 8> kFormatos{{
    {"GPKG", "gpkg", {"gpkg"}, false, false, false, {}, {}},
    // UTF-8 texts, whatever the code page GDAL would write by default.
    {"ESRI Shapefile", "shp", {"shp"}, true, true, false, {"dbf", "shx", "prj", "cpg", "qix", "sbn", "sbx"},
     {"ENCODING=UTF-8"}},
    {"GeoJSON", "geojson", {"geojson", "json"}, true, false, false, {}, {}, false},
    // The KML driver turns every other system to WGS 84 through PROJ: only
    // longitude and latitude of SIRGAS go there, as they are.
    {"KML", "kml", {"kml"}, false, false, true, {}, {}, false},
    // The geometry as WKT, and the column types beside the file.
    {"CSV", "csv", {"csv"}, true, true, false, {"csvt", "prj"}, {"GEOMETRY=AS_WKT", "CREATE_CSVT=YES"}},
    // The schema beside the file, for a reader to know the fields' types.
    {"GML", "gml", {"gml"}, false, false, false, {"xsd", "gfs"}, {}, false},
    // FlatGeobuf's dates all carry a time: GDAL writes a Date as a DateTime.
    {"FlatGeobuf", "fgb", {"fgb"}, true, true, false, {}, {}, true, false},
    {"SQLite", "sqlite", {"sqlite"}, false, false, false, {}, {}},
}};

// Extensions of the formats GDAL writes that keep no geometry.
constexpr std::string_view kSinGeometria[] = {"xlsx", "xls", "ods", "dbf", "txt"};

// The outputs still under their temporary names, for an interruption to
// remove; the lock also keeps an interruption from cutting a renaming short.
std::mutex& CerrojoPendientes()
{
    static std::mutex cerrojo;
    return cerrojo;
}

std::vector<const SalidaTemporal*>& Pendientes()
{
    static std::vector<const SalidaTemporal*> pendientes;
    return pendientes;
}

void Olvidar(const SalidaTemporal* Salida)
{
    std::vector<const SalidaTemporal*>& pendientes = Pendientes();
    pendientes.erase(std::remove(pendientes.begin(), pendientes.end(), Salida), pendientes.end());
}

std::string Minusculas(std::string_view texto)
{
    std::string resultado(texto);
    std::transform(resultado.begin(), resultado.end(), resultado.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return resultado;
}

// The extension of `ruta` without the dot, in lower case.
std::string Extension(const fs::path& ruta)
{
    const std::string extension = ruta.extension().string();
    return Minusculas(extension.empty() ? extension : extension.substr(1));
}

bool Existe(const fs::path& ruta)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(ruta, error));
}

}  // namespace

bool EscribeSqlite(const FormatoCapa& Formato)
{
    return Formato.Controlador == "GPKG" || Formato.Controlador == "SQLite";
}

std::span<const FormatoCapa> FormatosCapa()
{
    return kFormatos;
}

const FormatoCapa* FormatoDeNombre(std::string_view Nombre)
{
    const std::string nombre = Minusculas(Nombre);
    for (const FormatoCapa& formato : kFormatos) {
        if (nombre == formato.Nombre || nombre == Minusculas(formato.Controlador) ||
            std::find(formato.Extensiones.begin(), formato.Extensiones.end(), nombre) != formato.Extensiones.end()) {
            return &formato;
        }
    }
    return nullptr;
}

const FormatoCapa& FormatoDeSalida(const fs::path& Salida, const std::optional<std::string>& Pedido)
{
    const std::string extension = Extension(Salida);
    const FormatoCapa* formato = nullptr;
    if (Pedido) {
        formato = FormatoDeNombre(*Pedido);
        if (formato == nullptr) {
            std::string nombres;
            for (const FormatoCapa& conocido : kFormatos) {
                nombres += (nombres.empty() ? "" : ", ") + std::string(conocido.Nombre);
            }
            throw ErrorCapa("formato desconocido: «" + *Pedido + "»; use " + nombres);
        }
    } else {
        for (const FormatoCapa& conocido : kFormatos) {
            if (std::find(conocido.Extensiones.begin(), conocido.Extensiones.end(), extension) !=
                conocido.Extensiones.end()) {
                formato = &conocido;
            }
        }
        if (formato == nullptr) {
            std::string extensiones;
            for (std::size_t i = 0; i < kFormatos.size(); ++i) {
                extensiones += std::string(i == 0 ? "" : (i + 1 == kFormatos.size() ? " o " : ", ")) + "." +
                               std::string(kFormatos[i].Extensiones.front());
            }
            const bool sinGeometria =
                std::find(std::begin(kSinGeometria), std::end(kSinGeometria), extension) != std::end(kSinGeometria);
            throw ErrorCapa(
                "la SALIDA «" + Salida.string() + "» " +
                (extension.empty() ? std::string("no tiene extensión")
                                   : "termina en ." + extension +
                                         (sinGeometria ? ", un formato que no guarda geometrías"
                                                       : ", que no es de un formato que la herramienta escriba")) +
                ": termínela en " + extensiones + ", o elija el formato con --formato");
        }
    }
    if (formato->ExigeExtension &&
        std::find(formato->Extensiones.begin(), formato->Extensiones.end(), extension) == formato->Extensiones.end()) {
        throw ErrorCapa("la SALIDA en formato " + std::string(formato->Nombre) + " debe terminar en ." +
                        std::string(formato->Extensiones.front()) + ": «" + Salida.string() + "»");
    }
    return *formato;
}

fs::path RutaRechazados(const fs::path& Salida)
{
    fs::path ruta = Salida;
    ruta.replace_filename(Salida.stem().string() + "-rechazados" + Salida.extension().string());
    return ruta;
}

std::vector<fs::path> ArchivosExistentes(const fs::path& Ruta, const FormatoCapa& Formato)
{
    std::vector<fs::path> archivos;
    if (Existe(Ruta)) {
        archivos.push_back(Ruta);
    }
    for (const std::string_view acompanante : Formato.Acompanantes) {
        fs::path otro = Ruta;
        otro.replace_extension(std::string(acompanante));
        if (Existe(otro)) {
            archivos.push_back(otro);
        }
    }
    return archivos;
}

std::vector<fs::path> ArchivosPosibles(const fs::path& Ruta, const FormatoCapa& Formato)
{
    std::vector<fs::path> archivos{Ruta};
    for (const std::string_view acompanante : Formato.Acompanantes) {
        fs::path otro = Ruta;
        otro.replace_extension(std::string(acompanante));
        archivos.push_back(otro);
    }
    return archivos;
}

std::vector<fs::path> ArchivosDeEntrada(const fs::path& Entrada)
{
    std::error_code error;
    if (fs::is_directory(Entrada, error)) {
        // GDAL reads the layers of a directory from the files directly in it.
        std::vector<fs::path> archivos;
        for (fs::directory_iterator entrada(Entrada, error), fin; !error && entrada != fin; entrada.increment(error)) {
            archivos.push_back(entrada->path());
        }
        return archivos;
    }
    const FormatoCapa* formato = FormatoDeNombre(Extension(Entrada));
    if (formato == nullptr) {
        return Existe(Entrada) ? std::vector<fs::path>{Entrada} : std::vector<fs::path>{};
    }
    return ArchivosExistentes(Entrada, *formato);
}

std::optional<fs::path> ArchivoDeEntradaEscrito(const fs::path& Ruta, const FormatoCapa& Formato,
                                                const std::vector<fs::path>& DeEntrada)
{
    for (const fs::path& archivo : ArchivosPosibles(Ruta, Formato)) {
        for (const fs::path& suyo : DeEntrada) {
            if (MismoArchivo(archivo, suyo)) {
                return archivo;
            }
        }
    }
    return std::nullopt;
}

std::string YaExiste(const fs::path& Ruta)
{
    return "ya existe " + Comillas(Ruta.string()) + "; use --sobrescribir para reemplazarlo";
}

bool MismoArchivo(const fs::path& Una, const fs::path& Otra)
{
    std::error_code error;
    if (Existe(Una) && Existe(Otra)) {
        const bool mismo = fs::equivalent(Una, Otra, error);
        if (!error) {
            return mismo;
        }
    }
    const fs::path una = fs::weakly_canonical(fs::absolute(Una), error);
    const fs::path otra = fs::weakly_canonical(fs::absolute(Otra), error);
    return una == otra;
}

SalidaTemporal::SalidaTemporal(fs::path Final, const FormatoCapa& Formato) : final_(std::move(Final)), formato_(Formato)
{
    // A hidden name of this process that no file of the directory begins with.
    const fs::path directorio = final_.parent_path();
    for (unsigned numero = 0;; ++numero) {
        raiz_ = ".kestrova-capa-" + std::to_string(::getpid()) + "-" + std::to_string(numero);
        temporal_ = directorio / (raiz_ + final_.extension().string());
        if (ArchivosTemporales().empty()) {
            break;
        }
    }
    const std::lock_guard<std::mutex> cerrojo(CerrojoPendientes());
    Pendientes().push_back(this);
}

SalidaTemporal::~SalidaTemporal()
{
    const std::lock_guard<std::mutex> cerrojo(CerrojoPendientes());
    Olvidar(this);
    if (!confirmada_) {
        BorrarTemporales();
    }
}

void SalidaTemporal::BorrarTemporales() const
{
    std::error_code error;
    for (const fs::path& archivo : ArchivosTemporales()) {
        fs::remove_all(archivo, error);
    }
}

std::vector<fs::path> SalidaTemporal::ArchivosTemporales() const
{
    std::vector<fs::path> archivos;
    const std::string prefijo = raiz_ + ".";
    std::error_code error;
    const fs::path directorio = temporal_.parent_path().empty() ? fs::path(".") : temporal_.parent_path();
    for (fs::directory_iterator entrada(directorio, error), fin; !error && entrada != fin; entrada.increment(error)) {
        const std::string nombre = entrada->path().filename().string();
        if (nombre == raiz_ || nombre.starts_with(prefijo)) {
            archivos.push_back(entrada->path());
        }
    }
    return archivos;
}

void SalidaTemporal::Confirmar(bool Reemplazar)
{
    const std::vector<fs::path> anteriores = ArchivosExistentes(final_, formato_);
    if (!Reemplazar && !anteriores.empty()) {
        // It was not there when the run began: another run's, or the user's.
        throw ErrorCapa(YaExiste(anteriores.front()));
    }
    std::unique_lock<std::mutex> cerrojo(CerrojoPendientes());
    std::vector<fs::path> temporales = ArchivosTemporales();
    // The main file first: of two runs onto one name, the one that takes it
    // takes the files beside it too.
    std::stable_partition(temporales.begin(), temporales.end(),
                          [this](const fs::path& archivo) { return archivo.filename() == temporal_.filename(); });
    std::vector<std::pair<fs::path, fs::path>> hechos;
    for (const fs::path& archivo : temporales) {
        // ".kestrova-capa-7-0.dbf" becomes "red.dbf".
        fs::path destino = final_;
        destino.replace_filename(final_.stem().string() + archivo.filename().string().substr(raiz_.size()));
        std::error_code error;
        if (Reemplazar) {
            fs::rename(archivo, destino, error);
        } else if (const int numero = RenombrarSinReemplazar(archivo.c_str(), destino.c_str()); numero != 0) {
            error.assign(numero, std::generic_category());
        }
        if (error) {
            for (auto hecho = hechos.rbegin(); hecho != hechos.rend(); ++hecho) {
                std::error_code ignorado;
                fs::rename(hecho->second, hecho->first, ignorado);
            }
            if (error.value() == EEXIST) {
                throw ErrorCapa(YaExiste(destino));
            }
            throw ErrorCapa("no se puede dar a «" + archivo.string() + "» el nombre «" + destino.string() +
                            "»: " + Motivo(error.value()));
        }
        hechos.emplace_back(archivo, destino);
        confirmados_.push_back(destino);
    }
    confirmada_ = true;
    Olvidar(this);
    cerrojo.unlock();
    for (const fs::path& anterior : anteriores) {
        if (std::find(confirmados_.begin(), confirmados_.end(), anterior) == confirmados_.end()) {
            std::error_code error;
            fs::remove(anterior, error);
        }
    }
}

void SalidaTemporal::Retirar() const
{
    for (const fs::path& archivo : confirmados_) {
        std::error_code error;
        fs::remove(archivo, error);
    }
}

std::unique_lock<std::mutex> BorrarTemporalesPendientes()
{
    std::unique_lock<std::mutex> cerrojo(CerrojoPendientes());
    for (const SalidaTemporal* salida : Pendientes()) {
        salida->BorrarTemporales();
    }
    return cerrojo;
}

}  // namespace kestrova
