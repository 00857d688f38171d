#include "SalidaRejilla.h"

#include "ErroresSistema.h"
#include "EscrituraGeoTiff.h"
#include "EscrituraNtv2.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>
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

// A file of a temporary name beside the output, removed unless renamed.
class Temporal {
public:
    explicit Temporal(const fs::path& salida)
    {
        const fs::path directorio = salida.has_parent_path() ? salida.parent_path() : fs::path(".");
        // A hidden name: ".rejilla.tif.XXXXXX", built by appending (GCC 12
        // misreads "." + std::string as an overlapping copy at -O2).
        std::string oculto(1, '.');
        oculto += salida.filename().string();
        oculto += ".XXXXXX";
        std::string plantilla = (directorio / oculto).string();
        const int descriptor = mkstemp(plantilla.data());
        if (descriptor < 0) {
            throw ErrorRejilla("no se puede escribir en el directorio «" + directorio.string() +
                               "»: " + Motivo(errno));
        }
        // mkstemp makes the file for its owner alone; the grid gets the
        // permissions of any new file.
        const mode_t mascara = umask(0);
        umask(mascara);
        fchmod(descriptor, 0666 & ~mascara);
        close(descriptor);
        ruta_ = plantilla;
    }
    ~Temporal()
    {
        if (!ruta_.empty()) {
            std::error_code ignorado;
            fs::remove(ruta_, ignorado);
        }
    }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

    const fs::path& Ruta() const { return ruta_; }

    void Confirmar(const fs::path& salida)
    {
        if (std::rename(ruta_.c_str(), salida.c_str()) != 0) {
            throw ErrorRejilla("no se puede dar a la rejilla el nombre «" + salida.string() + "»: " + Motivo(errno));
        }
        ruta_.clear();
    }

private:
    fs::path ruta_;
};

}  // namespace

FormatoRejilla FormatoDeSalida(const fs::path& Salida, const std::optional<std::string>& Pedido)
{
    if (Pedido) {
        if (const auto formato = FormatoDeNombre(*Pedido)) {
            return *formato;
        }
        throw ErrorRejilla("formato desconocido «" + *Pedido + "»: use gtiff o ntv2");
    }
    const std::string extension = Salida.extension().string();
    if (const auto formato = FormatoDeNombre(extension.empty() ? extension : extension.substr(1))) {
        return *formato;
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

void EscribirRejilla(const Rejilla& Grilla, const fs::path& Salida, FormatoRejilla Formato, bool Sobrescribir)
{
    std::error_code error;
    if (!Sobrescribir && fs::exists(fs::symlink_status(Salida, error))) {
        throw ErrorRejilla("«" + Salida.string() + "» ya existe: --sobrescribir lo reemplaza");
    }
    if (fs::is_directory(Salida, error)) {
        throw ErrorRejilla("«" + Salida.string() + "» es un directorio");
    }
    Temporal temporal(Salida);
    const FechasRejilla fechas = FechasActuales();
    if (Formato == FormatoRejilla::Ntv2) {
        std::ofstream archivo(temporal.Ruta(), std::ios::binary | std::ios::trunc);
        EscribirNtv2(Grilla, fechas.Ntv2, archivo);
        archivo.close();
        if (!archivo) {
            throw ErrorRejilla("no se pudo escribir «" + Salida.string() + "»: " + Motivo(errno));
        }
    } else {
        EscribirGeoTiff(Grilla, temporal.Ruta().string(), fechas.Tiff);
    }
    temporal.Confirmar(Salida);
}

}  // namespace kestrova
