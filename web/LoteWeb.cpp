// The batch tool's work on whole files, for the page's worker and for Node:
// the same options as kestrova-lote's command line, the same line pipeline
// (ProcesoLote) on one thread, the bytes read from and written to the script
// through two functions it lends the module (Module.leerFuente,
// Module.escribirSalida).
#include "JsonWeb.h"
#include "NombresSentidos.h"
#include "OpcionesFormas.h"
#include "ProcesoLote.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Up to `capacidad` bytes of the source at `destino`: how many, 0 at its
// end, -1 when it cannot be read.
EM_JS(int, kv_leer_fuente, (char* destino, int capacidad), { return Module.leerFuente(destino, capacidad); });
// The bytes of the output (`canal` 1) or of the diagnostics (2).
EM_JS(void, kv_escribir_salida, (int canal, const char* datos, int cuantos),
      { Module.escribirSalida(canal, datos, cuantos); });

namespace {

using namespace kestrova;
using kestrova::web::Json;

class FuenteGuion : public FuenteBytes {
public:
    std::size_t Leer(char* destino, std::size_t capacidad) override
    {
        const int leidos = kv_leer_fuente(destino, static_cast<int>(capacidad));
        if (leidos < 0) {
            throw ErrorLectura("el navegador no pudo leer el archivo");
        }
        return static_cast<std::size_t>(leidos);
    }
};

class DestinoGuion : public DestinoBytes {
public:
    explicit DestinoGuion(int canal) : canal_(canal) {}
    void Escribir(std::string_view bytes) override
    {
        kv_escribir_salida(canal_, bytes.data(), static_cast<int>(bytes.size()));
    }

private:
    int canal_;
};

// One run: its options, its two outputs and the pipeline.
struct Corrida {
    DestinoGuion destinoSalida{1};
    DestinoGuion destinoDiagnosticos{2};
    SalidaBuffer salida{destinoSalida, false};
    SalidaBuffer diagnosticos{destinoDiagnosticos, false};
    std::optional<ProcesoLote> proceso;
};

std::unique_ptr<Corrida>& CorridaActual()
{
    static std::unique_ptr<Corrida> corrida;
    return corrida;
}

std::string& Respuesta()
{
    static std::string respuesta;
    return respuesta;
}

const char* Responder(bool Bien, std::string_view Mensaje)
{
    Json json;
    json.Abrir('{');
    json.Clave("bien").Logico(Bien);
    json.Clave("mensaje").Texto(Mensaje);
    json.Cerrar('}');
    Respuesta() = json.Tomar();
    return Respuesta().c_str();
}

// The options of the command line, as kestrova-lote reads them (but --help
// and --version): `Argumentos` one to a line, the direction among them.
bool LeerArgumentos(std::string_view Argumentos, OpcionesLote& Opciones, std::string& Mensaje)
{
    std::vector<std::string> argumentos;
    while (!Argumentos.empty()) {
        const std::size_t fin = Argumentos.find('\n');
        argumentos.emplace_back(Argumentos.substr(0, fin));
        Argumentos = fin == std::string_view::npos ? std::string_view() : Argumentos.substr(fin + 1);
    }
    std::optional<std::string> sentido;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& argumento = argumentos[i];
        if (argumento.size() > 1 && argumento[0] == '-') {
            if (argumento == "--csv") {
                Opciones.Formato = FormatoSalida::Csv;
                continue;
            }
            bool usaSiguiente = false;
            const char* siguiente = i + 1 < argumentos.size() ? argumentos[i + 1].c_str() : nullptr;
            switch (LeerOpcionFormas(argumento, siguiente, Opciones, usaSiguiente, Mensaje)) {
            case ResultadoOpcion::Tomada:
                i += usaSiguiente ? 1 : 0;
                break;
            case ResultadoOpcion::Error:
                return false;
            case ResultadoOpcion::Ajena:
                Mensaje = "opción desconocida: «" + argumento + "»";
                return false;
            }
        } else if (!sentido) {
            sentido = argumento;
        }
    }
    if (!sentido) {
        Mensaje = "falta el SENTIDO de la transformación";
        return false;
    }
    if (!ComprobarOpcionesFormas(Opciones, Mensaje)) {
        return false;
    }
    const std::optional<SentidoTransformacion> elegido = SentidoDeNombre(*sentido);
    if (!elegido) {
        Mensaje = "sentido desconocido: «" + *sentido + "»; use " + SentidosAdmitidos();
        return false;
    }
    Opciones.Sentido = *elegido;
    return true;
}

}  // namespace

extern "C" {

// Starts a run with the options `Argumentos` and the regional separators of
// the output; the CSV header, when there is one, goes out at once.
EMSCRIPTEN_KEEPALIVE const char* kv_lote_iniciar(const char* Argumentos, const char* Decimal, const char* Grupos)
{
    OpcionesLote opciones;
    opciones.Separadores = SeparadoresRegionales{Decimal, Grupos};
    std::string mensaje;
    if (!LeerArgumentos(Argumentos, opciones, mensaje)) {
        CorridaActual().reset();
        return Responder(false, mensaje);
    }
    auto corrida = std::make_unique<Corrida>();
    corrida->proceso.emplace(opciones, corrida->salida, corrida->diagnosticos);
    CorridaActual() = std::move(corrida);
    return Responder(true, "");
}

// Every line of the source that Module.leerFuente hands out, named `Nombre`
// in the diagnostics.
EMSCRIPTEN_KEEPALIVE void kv_lote_procesar(const char* Nombre)
{
    Corrida* corrida = CorridaActual().get();
    if (corrida == nullptr) {
        return;
    }
    FuenteGuion fuente;
    corrida->proceso->ProcesarFuente(fuente, Nombre);
}

// Ends the run: what is left of its output goes out; the exit status of
// kestrova-lote for the same run and how many points it transformed and
// refused, {"estado":0,"transformados":12,"rechazados":0}.
EMSCRIPTEN_KEEPALIVE const char* kv_lote_terminar()
{
    std::unique_ptr<Corrida> corrida = std::move(CorridaActual());
    Json json;
    json.Abrir('{');
    if (corrida == nullptr) {
        json.Clave("estado").Numero(kSalidaErrorUsoOArchivo);
    } else {
        corrida->salida.Vaciar();
        corrida->diagnosticos.Vaciar();
        json.Clave("estado").Numero(corrida->proceso->EstadoSalida());
        json.Clave("transformados").Numero(static_cast<long long>(corrida->proceso->Transformados()));
        json.Clave("rechazados").Numero(static_cast<long long>(corrida->proceso->Rechazados()));
    }
    json.Cerrar('}');
    Respuesta() = json.Tomar();
    return Respuesta().c_str();
}

}  // extern "C"
