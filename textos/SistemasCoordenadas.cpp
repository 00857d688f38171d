#include "SistemasCoordenadas.h"

#include "ConversionDecimal.h"

#include <array>
#include <charconv>
#include <vector>

namespace kestrova {

namespace {

using F = FormaCoordenadas;

// Per realization: the geographic system, then UTM 18S and 19S. The current
// systems of a datum come before its deprecated ones.
constexpr std::array<SistemaCoordenadas, 33> kSistemas{{
    {4248, "PSAD-56", F::Geograficas, 0, 4248, true},
    {24878, "PSAD-56", F::Utm, 18, 4248, true},
    {24879, "PSAD-56", F::Utm, 19, 4248, true},

    {4618, "SAD-69", F::Geograficas, 0, 4618, true},
    {29188, "SAD-69", F::Utm, 18, 4618, true},
    {29189, "SAD-69", F::Utm, 19, 4618, true},

    {5360, "SIRGAS", F::Geograficas, 0, 5360, true},  // SIRGAS-Chile 2002
    {5362, "SIRGAS", F::Utm, 18, 5360, true},
    {5361, "SIRGAS", F::Utm, 19, 5360, true},
    {8949, "SIRGAS", F::Geograficas, 0, 8949, true},  // SIRGAS-Chile 2010
    {8950, "SIRGAS", F::Utm, 18, 8949, true},
    {8951, "SIRGAS", F::Utm, 19, 8949, true},
    {9148, "SIRGAS", F::Geograficas, 0, 9148, true},  // SIRGAS-Chile 2013
    {9149, "SIRGAS", F::Utm, 18, 9148, true},
    {9150, "SIRGAS", F::Utm, 19, 9148, true},
    {9153, "SIRGAS", F::Geograficas, 0, 9153, true},  // SIRGAS-Chile 2016
    {9154, "SIRGAS", F::Utm, 18, 9153, true},
    {9155, "SIRGAS", F::Utm, 19, 9153, true},
    {20041, "SIRGAS", F::Geograficas, 0, 20041, true},  // SIRGAS-Chile 2021
    {20048, "SIRGAS", F::Utm, 18, 20041, true},
    {20049, "SIRGAS", F::Utm, 19, 20041, true},
    {4674, "SIRGAS", F::Geograficas, 0, 4674, true},  // SIRGAS 2000
    {31978, "SIRGAS", F::Utm, 18, 4674, true},
    {31979, "SIRGAS", F::Utm, 19, 4674, true},
    {4170, "SIRGAS", F::Geograficas, 0, 4170, true},  // SIRGAS 1995 (ESRI's GCS_SIRGAS)
    {31993, "SIRGAS", F::Utm, 18, 4170, true},
    {31994, "SIRGAS", F::Utm, 19, 4170, true},
    {4326, "SIRGAS", F::Geograficas, 0, 4326, true},  // WGS 84
    {32718, "SIRGAS", F::Utm, 18, 4326, true},
    {32719, "SIRGAS", F::Utm, 19, 4326, true},

    {4291, "SAD-69", F::Geograficas, 0, 4291, false},
    {29178, "SAD-69", F::Utm, 18, 4291, false},
    {29179, "SAD-69", F::Utm, 19, 4291, false},
}};

// The shortest text that reads back as `valor`, in fixed notation.
std::string Numero(double valor)
{
    char texto[400];  // the longest fixed notation of a double, with its sign
    const auto [fin, error] = CifrasCortasFijas(texto, texto + sizeof texto, valor);
    return error == std::errc() ? std::string(texto, fin) : std::string("?");
}

}  // namespace

std::span<const SistemaCoordenadas> SistemasConocidos()
{
    return kSistemas;
}

const SistemaCoordenadas* SistemaDeCodigo(int CodigoEpsg)
{
    for (const SistemaCoordenadas& sistema : kSistemas) {
        if (sistema.CodigoEpsg == CodigoEpsg) {
            return &sistema;
        }
    }
    return nullptr;
}

std::string SistemasDeDatum(std::string_view Datum)
{
    std::vector<int> codigos;
    for (const SistemaCoordenadas& sistema : kSistemas) {
        if (sistema.Datum == Datum && sistema.Vigente) {
            codigos.push_back(sistema.CodigoEpsg);
        }
    }
    std::string texto;
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        texto += i == 0 ? "" : (i + 1 == codigos.size() ? " o " : ", ");
        texto += "EPSG:" + std::to_string(codigos[i]);
    }
    return texto;
}

const SistemaCoordenadas* SistemaDe(std::string_view Datum, FormaCoordenadas Forma, std::int16_t Zona,
                                    int CodigoGeograficas)
{
    if (CodigoGeograficas == 0) {
        CodigoGeograficas = Datum == "SIRGAS" ? kSirgasDestino : 0;
    }
    for (const SistemaCoordenadas& sistema : kSistemas) {
        if (sistema.Datum == Datum && sistema.Forma == Forma && sistema.Vigente &&
            (Forma == FormaCoordenadas::Geograficas || sistema.Zona == Zona) &&
            (CodigoGeograficas == 0 || sistema.CodigoGeograficas == CodigoGeograficas)) {
            return &sistema;
        }
    }
    return nullptr;
}

std::string AvisoBandasDistintas(std::string_view Bandas)
{
    return "sus vértices tomaron traslaciones de bandas distintas (" + std::string(Bandas) +
           "): la figura se quiebra varios metros en el límite entre ellas";
}

std::string MotivoVertice(std::uint64_t Orden, double Primera, double Segunda, std::string_view Mensaje)
{
    return "vértice " + std::to_string(Orden) + " (" + Numero(Primera) + " " + Numero(Segunda) +
           "): " + std::string(Mensaje);
}

std::string MotivoColumnasSinNumero(std::string_view ColumnaX, std::string_view ColumnaY, std::string_view ValorX,
                                    std::string_view ValorY)
{
    const auto comillas = [](std::string_view texto) { return "«" + std::string(texto) + "»"; };
    return "las columnas " + comillas(ColumnaX) + " y " + comillas(ColumnaY) + " no dan un número cada una (" +
           comillas(ValorX) + ", " + comillas(ValorY) + ")" +
           (ValorX.find('\n') != std::string_view::npos
                ? "; una comilla (\") sin cerrar juntó en esta fila las líneas siguientes"
                : "");
}

}  // namespace kestrova
