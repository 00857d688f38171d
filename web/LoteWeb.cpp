// The batch tool's work on whole files, for the page's worker and for Node:
// the same options as kestrova-lote's command line, the same line pipeline
// (ProcesoLote) on one thread, the bytes read from and written to the script
// through two functions it lends the module (Module.leerFuente,
// Module.escribirSalida).
#include "ArgumentosLote.h"
#include "CorridaLote.h"
#include "JsonWeb.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <utility>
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

// The run of the page's worker: one at a time, its two outputs the script's.
CorridaLote& Corrida()
{
    static DestinoGuion salida{1};
    static DestinoGuion diagnosticos{2};
    static CorridaLote corrida(salida, diagnosticos);
    return corrida;
}

std::string& Respuesta()
{
    static std::string respuesta;
    return respuesta;
}

const char* Responder(std::string Texto)
{
    Respuesta() = std::move(Texto);
    return Respuesta().c_str();
}

const char* Responder(bool Bien, std::string_view Mensaje)
{
    Json json;
    json.Abrir('{');
    json.Clave("bien").Logico(Bien);
    json.Clave("mensaje").Texto(Mensaje);
    json.Cerrar('}');
    return Responder(json.Tomar());
}

// The options of the command line, as kestrova-lote reads them (but --help
// and --version): `Argumentos` one to a line, the direction among them.
ArgumentosLote LeerArgumentos(std::string_view Argumentos)
{
    std::vector<std::string_view> argumentos;
    while (!Argumentos.empty()) {
        const std::size_t fin = Argumentos.find('\n');
        argumentos.push_back(Argumentos.substr(0, fin));
        Argumentos = fin == std::string_view::npos ? std::string_view() : Argumentos.substr(fin + 1);
    }
    return LeerArgumentosLote(argumentos, FrenteLote{.AyudaYVersion = false});
}

}  // namespace

extern "C" {

// Starts a run with the options `Argumentos` and the regional separators of
// the output; the CSV header, when there is one, goes out at once.
EMSCRIPTEN_KEEPALIVE const char* kv_lote_iniciar(const char* Argumentos, const char* Decimal, const char* Grupos)
{
    ArgumentosLote argumentos = LeerArgumentos(Argumentos);
    if (argumentos.Pedido != PedidoLote::Procesar) {
        Corrida().Descartar();
        return Responder(false, argumentos.Rechazo);
    }
    OpcionesLote& opciones = argumentos.Opciones;
    opciones.Separadores = SeparadoresRegionales{Decimal, Grupos};
    Corrida().Iniciar(opciones);
    return Responder(true, "");
}

// Every line of the source that Module.leerFuente hands out, named `Nombre`
// in the diagnostics.
EMSCRIPTEN_KEEPALIVE void kv_lote_procesar(const char* Nombre)
{
    if (!Corrida().Iniciada()) {
        return;
    }
    FuenteGuion fuente;
    Corrida().Procesar(fuente, Nombre);
}

// Ends the run: what is left of its output goes out; the exit status of
// kestrova-lote for the same run and how many points it transformed and
// refused, {"estado":0,"transformados":12,"rechazados":0}.
EMSCRIPTEN_KEEPALIVE const char* kv_lote_terminar()
{
    const bool iniciada = Corrida().Iniciada();
    const CuentasCorrida cuentas = Corrida().Terminar();
    Json json;
    json.Abrir('{');
    json.Clave("estado").Numero(cuentas.Estado);
    if (iniciada) {
        json.Clave("transformados").Numero(static_cast<long long>(cuentas.Transformados));
        json.Clave("rechazados").Numero(static_cast<long long>(cuentas.Rechazados));
    }
    json.Cerrar('}');
    return Responder(json.Tomar());
}

}  // extern "C"
