// ArchivosSalida: where and in which format the layer tool writes, and how
// it replaces the output only when the output is whole.
//
// The format follows SALIDA's extension, or the one the user names; an
// extension of no format that keeps geometries (a spreadsheet's, an
// unknown one, none) is refused unless the user names the format. Each output is written under a
// temporary name in SALIDA's own directory (so that the renaming never
// crosses file systems) and takes SALIDA's name only when it is complete; a
// Shapefile is several files (.shp, .shx, .dbf, .prj, .cpg), and so is a CSV
// with its column types (.csvt): every file of the temporary name is renamed.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct FormatoCapa {
    std::string_view Controlador;  // GDAL's driver name
    std::string_view Nombre;       // as the user writes it: "gpkg"
    std::vector<std::string_view> Extensiones;  // lower case, without the dot
    bool UnaCapa;                // the format holds a single layer per file
    bool ExigeExtension;         // GDAL writes a directory without one of the extensions
    bool SoloGeograficasWgs84;   // the format holds longitude and latitude on WGS 84 only (KML)
    std::vector<std::string_view> Acompanantes;  // extensions of the files beside the main one
    std::vector<const char*> OpcionesCapa;       // layer creation options
    bool GuardaMedidas = true;                   // the geometries keep their measures (M)
    bool GuardaFechas = true;                    // a date without a time is a type of the format
};

// Whether SQLite writes the files of `Formato` (GeoPackage), not GDAL's
// file handlers.
bool EscribeSqlite(const FormatoCapa& Formato);

// The formats the tool writes, GeoPackage first.
std::span<const FormatoCapa> FormatosCapa();

// The format named `Nombre` (its name, its driver or one of its extensions,
// in any case), or nullptr.
const FormatoCapa* FormatoDeNombre(std::string_view Nombre);

// The format of `Salida`: `Pedido` when given, otherwise the one of its
// extension. Throws ErrorCapa for an unknown `Pedido`, for an extension of
// no format of the tool without `Pedido`, and for a format that needs an
// extension `Salida` lacks.
const FormatoCapa& FormatoDeSalida(const std::filesystem::path& Salida, const std::optional<std::string>& Pedido);

// `Salida` with "-rechazados" before its extension: "red-rechazados.gpkg".
std::filesystem::path RutaRechazados(const std::filesystem::path& Salida);

// The files of output `Ruta` in `Formato` that exist: itself, and for a
// Shapefile or a CSV the files beside it with the same stem.
std::vector<std::filesystem::path> ArchivosExistentes(const std::filesystem::path& Ruta, const FormatoCapa& Formato);

// Every file output `Ruta` in `Formato` may write or replace, whether it
// exists or not: itself, and for a Shapefile or a CSV the files beside it
// with the same stem.
std::vector<std::filesystem::path> ArchivosPosibles(const std::filesystem::path& Ruta, const FormatoCapa& Formato);

// The files of input `Entrada` that exist: itself and the files beside it of
// the format of its extension (a Shapefile's .prj), or every file of the
// directory it is.
std::vector<std::filesystem::path> ArchivosDeEntrada(const std::filesystem::path& Entrada);

// The first file that output `Ruta` in `Formato` may write and that is one of
// `DeEntrada`, or none.
std::optional<std::filesystem::path> ArchivoDeEntradaEscrito(const std::filesystem::path& Ruta,
                                                             const FormatoCapa& Formato,
                                                             const std::vector<std::filesystem::path>& DeEntrada);

// "ya existe «Ruta»; use --sobrescribir para reemplazarlo".
std::string YaExiste(const std::filesystem::path& Ruta);

// Whether `Una` and `Otra` name the same file: the same device and inode
// when both exist, otherwise the same canonical path.
bool MismoArchivo(const std::filesystem::path& Una, const std::filesystem::path& Otra);

// An output under a temporary name beside its final one. The temporary files
// are removed on destruction unless Confirmar renamed them.
class SalidaTemporal {
public:
    SalidaTemporal(std::filesystem::path Final, const FormatoCapa& Formato);
    ~SalidaTemporal();
    SalidaTemporal(const SalidaTemporal&) = delete;
    SalidaTemporal& operator=(const SalidaTemporal&) = delete;

    // The name to write under: a hidden name in the final name's directory,
    // with the final name's extension.
    const std::filesystem::path& Temporal() const { return temporal_; }
    const std::filesystem::path& Final() const { return final_; }

    // Renames every file of the temporary name to the final name (same
    // extension), the main file first. With `Reemplazar`, an earlier output
    // of the final name is replaced and its files that the new one does not
    // have (a stale .qix) are removed; without it, a file of the final name
    // that appeared while the output was written is never replaced: the
    // files already renamed take their temporary names again and ErrorCapa
    // says "ya existe". Throws ErrorCapa when a renaming fails.
    void Confirmar(bool Reemplazar);

    // Removes the files Confirmar gave the final name: an output whose
    // companion could not take its own name does not stay alone.
    void Retirar() const;

private:
    friend std::unique_lock<std::mutex> BorrarTemporalesPendientes();

    std::vector<std::filesystem::path> ArchivosTemporales() const;
    void BorrarTemporales() const;

    std::filesystem::path final_;
    const FormatoCapa& formato_;
    std::string raiz_;  // the temporary name without the extension
    std::filesystem::path temporal_;
    std::vector<std::filesystem::path> confirmados_;  // the files under the final name
    bool confirmada_ = false;
};

// Removes the files of every output still under its temporary name, for an
// interruption that cannot wait for the writing to stop; an output being
// renamed to its final name finishes first. The lock it returns keeps any
// output from being begun or renamed while it is held.
std::unique_lock<std::mutex> BorrarTemporalesPendientes();

}  // namespace kestrova
