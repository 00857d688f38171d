// The sines, cosines and powers that the core takes for random points of
// continental Chile, written as the bits of their results: built natively (glibc) and for
// WebAssembly (musl), the two outputs tell how often the libraries differ.
//   kestrova_banco_libm CUANTOS > bits
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The same numbers in both builds: a 64-bit linear congruential generator.
std::uint64_t estado = 20031;
double Uniforme(double desde, double hasta)
{
    estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
    return desde + (hasta - desde) * static_cast<double>(estado >> 11) * 0x1p-53;
}

// One line a call: the function (0 sin, 1 cos, 2 pow) and the result's bits.
void Escribir(int funcion, double valor)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &valor, sizeof bits);
    std::printf("%d %016llx\n", funcion, static_cast<unsigned long long>(bits));
}

}  // namespace

int main(int argc, char** argv)
{
    const long cuantos = argc > 1 ? std::atol(argv[1]) : 1000000;
    const double rad = 4.0 * std::atan(1.0) / 180.0;
    for (long i = 0; i < cuantos; ++i) {
        const double phi = Uniforme(17.0, 57.0) * rad;
        const double lambda = Uniforme(66.0, 76.0) * rad;
        for (int k = 1; k <= 10; ++k) {  // the shift and the meridian arc
            Escribir(0, std::sin(k * phi));
        }
        Escribir(1, std::cos(phi));
        Escribir(0, std::sin(lambda));
        Escribir(1, std::cos(lambda));
        const double s = std::sin(phi);
        Escribir(2, std::pow(1.0 - 0.0066943799901413165 * s * s, 1.5));
        const double mu = Uniforme(-0.6, -0.3);  // the grid inverse's footpoint
        Escribir(0, std::sin(2.0 * mu));
        Escribir(1, std::cos(2.0 * mu));
    }
    return 0;
}
