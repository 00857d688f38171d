// LectorNtv2: a reader of NTv2 files written for the tests from the format's
// own description, apart from the tool's writer and from PROJ and GDAL, and
// strict: a point is in a sub-grid when it lies within its nodes (edges
// included, no widening), the first such sub-grid in file order gives the
// shift, interpolated bilinearly between the four nodes around the point.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::prueba {

class LectorNtv2 {
public:
    // Reads the file; throws std::runtime_error when it is no NTv2 file.
    explicit LectorNtv2(const std::filesystem::path& Ruta);

    // The shifted position of a point (signed degrees, latitude and
    // longitude), or none where no sub-grid's nodes hold it.
    struct Resultado {
        double Latitud;
        double Longitud;
        std::string Subrejilla;  // the name of the sub-grid that gave it
    };
    std::optional<Resultado> Aplicar(double Latitud, double Longitud) const;

    // The sub-grids' names, in file order, and their accuracy fields.
    std::vector<std::string> Nombres() const;
    std::vector<float> Precisiones() const;

private:
    struct Sub {
        std::string Nombre;
        // Seconds of arc, longitude positive west as the format counts it.
        double Sur, Norte, Este, Oeste, PasoLatitud, PasoLongitud;
        int Filas, Columnas;
        // Per node, from the south-east corner, each row from east to
        // west: latitude shift, longitude shift (positive west), and the
        // two accuracies.
        std::vector<float> Registros;
    };
    std::vector<Sub> subs_;
};

}  // namespace kestrova::prueba
