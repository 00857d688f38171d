#include "SalidaRejilla.h"

#include "ErroresSistema.h"
#include "EscrituraGeoTiff.h"
#include "EscrituraNtv2.h"
#include "RenombreSinReemplazo.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

std::string Minusculas(std::string texto)
{
    for (char& c : texto) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return texto;
}

std::optional<FormatoRejilla> FormatoDeNombre(const std::string& nombre)
{
    const std::string n = Minusculas(nombre);
    if (n == "gtiff" || n == "tif" || n == "tiff" || n == "geotiff") {
        return FormatoRejilla::GeoTiff;
    }
    if (n == "ntv2" || n == "gsb") {
        return FormatoRejilla::Ntv2;
    }
    return std::nullopt;
}

// The temporary file being written, for the handler of an interruption,
// which removes it and then ends the program by the same signal.
char gRutaTemporal[4096];
volatile std::sig_atomic_t gHayTemporal = 0;

extern "C" void AlInterrumpir(int senal)
{
    if (gHayTemporal != 0) {
        unlink(gRutaTemporal);
    }
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

void VigilarInterrupciones(const std::string& ruta)
{
    if (ruta.size() >= sizeof gRutaTemporal) {
        return;
    }
    std::memcpy(gRutaTemporal, ruta.c_str(), ruta.size() + 1);
    gHayTemporal = 1;
    struct sigaction accion {};
    accion.sa_handler = AlInterrumpir;
    sigemptyset(&accion.sa_mask);
    for (const int senal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start (a job in the background) stays so.
        struct sigaction previa {};
        if (sigaction(senal, nullptr, &previa) == 0 && previa.sa_handler != SIG_IGN) {
            sigaction(senal, &accion, nullptr);
        }
    }
}

std::string YaExiste(const fs::path& salida)
{
    return "«" + salida.string() + "» ya existe: --sobrescribir lo reemplaza";
}

}  // namespace

FormatoRejilla FormatoDeSalida(const fs::path& Salida, const std::optional<std::string>& Pedido)
{
    const std::string extension = Salida.extension().string();
    const auto deExtension = FormatoDeNombre(extension.empty() ? extension : extension.substr(1));
    if (Pedido) {
        const auto formato = FormatoDeNombre(*Pedido);
        if (!formato) {
            throw ErrorRejilla("formato desconocido «" + *Pedido + "»: use gtiff o ntv2");
        }
        // A .tif holding NTv2 (or a .gsb holding a GeoTIFF) is opened by
        // every program by its name, and refused.
        if (deExtension && *deExtension != *formato) {
            throw ErrorRejilla("la SALIDA «" + Salida.string() + "» termina en " + extension + ", que no es " +
                               (*formato == FormatoRejilla::Ntv2 ? "NTv2" : "GeoTIFF") +
                               ": termínela en " + (*formato == FormatoRejilla::Ntv2 ? ".gsb" : ".tif") +
                               ", o quite --formato");
        }
        return *formato;
    }
    if (deExtension) {
        return *deExtension;
    }
    throw ErrorRejilla("la SALIDA «" + Salida.string() +
                       "» no dice su formato: termínela en .tif o .gsb, o use --formato gtiff|ntv2");
}

FechasRejilla FechasActuales()
{
    std::time_t ahora = std::time(nullptr);
    if (const char* epoca = std::getenv("SOURCE_DATE_EPOCH")) {
        ahora = static_cast<std::time_t>(std::strtoll(epoca, nullptr, 10));
    }
    std::tm utc{};
    gmtime_r(&ahora, &utc);
    char ntv2[16];
    char tiff[32];
    std::strftime(ntv2, sizeof ntv2, "%Y%m%d", &utc);
    std::strftime(tiff, sizeof tiff, "%Y:%m:%d %H:%M:%S", &utc);
    return {ntv2, tiff};
}

SalidaRejilla::SalidaRejilla(fs::path Salida, bool Sobrescribir)
    : salida_(std::move(Salida)), sobrescribir_(Sobrescribir)
{
    std::error_code error;
    if (!Sobrescribir && fs::exists(fs::symlink_status(salida_, error))) {
        throw ErrorRejilla(YaExiste(salida_));
    }
    if (fs::is_directory(salida_, error)) {
        throw ErrorRejilla("«" + salida_.string() + "» es un directorio");
    }
    const fs::path directorio = salida_.has_parent_path() ? salida_.parent_path() : fs::path(".");
    // A hidden name: ".rejilla.tif.XXXXXX", built by appending (GCC 12
    // misreads "." + std::string as an overlapping copy at -O2).
    std::string oculto(1, '.');
    oculto += salida_.filename().string();
    oculto += ".XXXXXX";
    std::string plantilla = (directorio / oculto).string();
    const int descriptor = mkstemp(plantilla.data());
    if (descriptor < 0) {
        throw ErrorRejilla("no se puede escribir en el directorio «" + directorio.string() + "»: " + Motivo(errno));
    }
    // mkstemp makes the file for its owner alone; the grid gets the
    // permissions of any new file.
    const mode_t mascara = umask(0);
    umask(mascara);
    fchmod(descriptor, 0666 & ~mascara);
    close(descriptor);
    temporal_ = plantilla;
    VigilarInterrupciones(plantilla);
}

SalidaRejilla::~SalidaRejilla()
{
    gHayTemporal = 0;
    if (!temporal_.empty()) {
        std::error_code ignorado;
        fs::remove(temporal_, ignorado);
    }
}

void SalidaRejilla::Escribir(const Rejilla& Grilla, FormatoRejilla Formato)
{
    const FechasRejilla fechas = FechasActuales();
    if (Formato == FormatoRejilla::Ntv2) {
        std::ofstream archivo(temporal_, std::ios::binary | std::ios::trunc);
        EscribirNtv2(Grilla, fechas.Ntv2, archivo);
        archivo.close();
        if (!archivo) {
            throw ErrorRejilla("no se pudo escribir «" + salida_.string() + "»: " + Motivo(errno));
        }
    } else {
        EscribirGeoTiff(Grilla, temporal_.string(), salida_.string(), fechas.Tiff);
    }
    gHayTemporal = 0;
    // Without --sobrescribir, a file of the output's name that appeared
    // while the grid was computed (another run's) is never replaced.
    const int numero = sobrescribir_ ? (std::rename(temporal_.c_str(), salida_.c_str()) == 0 ? 0 : errno)
                                     : RenombrarSinReemplazar(temporal_.c_str(), salida_.c_str());
    if (numero == EEXIST && !sobrescribir_) {
        throw ErrorRejilla(YaExiste(salida_));
    }
    if (numero != 0) {
        throw ErrorRejilla("no se puede dar a la rejilla el nombre «" + salida_.string() + "»: " + Motivo(numero));
    }
    temporal_.clear();
}

}  // namespace kestrova
