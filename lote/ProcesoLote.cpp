#include "ProcesoLote.h"

#include "ErrorCalculo.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrova {

namespace {

// A line that starts, after any blanks, with "#" is a comment whatever its
// length.
bool EsComentario(std::string_view texto)
{
    const std::size_t primero = texto.find_first_not_of(" \t");
    return primero != std::string_view::npos && texto[primero] == '#';
}

// "NOMBRE:LÍNEA: mensaje", or "NOMBRE: mensaje" about the source as a whole.
void Diagnostico(SalidaBuffer& diagnosticos, std::string_view nombre, std::uint64_t numero, std::string_view mensaje)
{
    diagnosticos.Agregar(nombre);
    diagnosticos.Agregar(':');
    if (numero > 0) {
        diagnosticos.Agregar(std::to_string(numero));
        diagnosticos.Agregar(':');
    }
    // The window's messages begin with a blank of their own.
    if (mensaje.empty() || mensaje.front() != ' ') {
        diagnosticos.Agregar(' ');
    }
    diagnosticos.Agregar(mensaje);
    diagnosticos.FinLinea();
}

// The work on the lines of one thread: the checks, the transformation and the
// output, into the buffers it is given.
class TrabajoLineas {
public:
    TrabajoLineas(const OpcionesLote& opciones, SalidaBuffer& salida, SalidaBuffer& diagnosticos)
        : sentido_(opciones.Sentido), longitudMaxima_(opciones.LongitudMaxima),
          datumOrigen_(DatosDeSentido(opciones.Sentido).DatumOrigen),
          datumDestino_(DatosDeSentido(opciones.Sentido).DatumDestino), diagnosticos_(diagnosticos),
          escritor_(salida, opciones.Formato, opciones.Separadores)
    {
    }

    void Procesar(std::string_view texto, std::uint64_t numero, bool demasiadoLarga, std::string_view nombre)
    {
        if (demasiadoLarga) {
            if (EsComentario(texto)) {
                return;
            }
            ++cuentas.LineasConPunto;
            Rechazar(nombre, numero, false, {},
                     "la línea es demasiado larga (más de " + std::to_string(longitudMaxima_) + " bytes)");
            return;
        }
        AnalizarLinea(texto, linea_);
        switch (linea_.Clase) {
        case ClaseLinea::SinPunto:
            return;
        case ClaseLinea::Rechazada:
            ++cuentas.LineasConPunto;
            Rechazar(nombre, numero, linea_.TieneIdentificador, linea_.Identificador, linea_.Mensaje);
            return;
        case ClaseLinea::Punto:
            ++cuentas.LineasConPunto;
            Transformar(nombre, numero);
            return;
        }
    }

    CuentasLote cuentas;

private:
    void Rechazar(std::string_view nombre, std::uint64_t numero, bool tieneIdentificador,
                  std::string_view identificador, std::string_view mensaje)
    {
        ++cuentas.Rechazados;
        escritor_.Rechazo(tieneIdentificador, identificador, mensaje);
        Diagnostico(diagnosticos_, nombre, numero, mensaje);
    }

    void Transformar(std::string_view nombre, std::uint64_t numero)
    {
        const bool tieneIdentificador = linea_.TieneIdentificador;
        const std::string_view identificador = linea_.Identificador;
        try {
            const ResultadoTransformacion resultado =
                TransformacionVertices(sentido_, datumOrigen_, datumDestino_, linea_.Latitud, linea_.Longitud);
            switch (resultado.Estado) {
            case EstadoTransformacion::Calculado:
                ++cuentas.Transformados;
                escritor_.Punto(tieneIdentificador, identificador, resultado);
                return;
            case EstadoTransformacion::SinParametros:
                Rechazar(nombre, numero, tieneIdentificador, identificador,
                         "No hay parámetros de transformación en esa área");
                return;
            case EstadoTransformacion::SinGrados:
                // The range checks admit no degrees of 0; kept for completeness.
                Rechazar(nombre, numero, tieneIdentificador, identificador,
                         "los grados de la latitud y de la longitud no pueden ser 0");
                return;
            }
        } catch (const ErrorCalculo& error) {
            // None arises within the checked ranges; should one, it refuses the
            // point and not the file.
            Rechazar(nombre, numero, tieneIdentificador, identificador, error.what());
        }
    }

    SentidoTransformacion sentido_;
    std::size_t longitudMaxima_;
    std::string_view datumOrigen_;
    std::string_view datumDestino_;
    SalidaBuffer& diagnosticos_;
    EscritorResultados escritor_;
    LineaAnalizada linea_;
};

// Lines gathered for a worker thread, and their output once transformed. A
// batch is used again and again, so that its storage is allocated once; its
// buffers refer to its own strings, so it stays where it was made.
struct Tanda {
    Tanda() = default;
    Tanda(const Tanda&) = delete;
    Tanda& operator=(const Tanda&) = delete;

    struct LineaTanda {
        std::size_t Inicio;
        std::size_t Longitud;
        std::uint64_t Numero;
        bool DemasiadoLarga;
    };

    void Agregar(const Linea& linea)
    {
        Lineas.push_back({Bytes.size(), linea.Texto.size(), linea.Numero, linea.DemasiadoLarga});
        Bytes.append(linea.Texto);
    }

    void Transformar(const OpcionesLote& opciones, std::string_view nombre)
    {
        TrabajoLineas trabajo(opciones, BufferSalida, BufferDiagnosticos);
        const std::string_view bytes(Bytes);
        for (const LineaTanda& linea : Lineas) {
            trabajo.Procesar(bytes.substr(linea.Inicio, linea.Longitud), linea.Numero, linea.DemasiadoLarga, nombre);
        }
        BufferSalida.Vaciar();
        BufferDiagnosticos.Vaciar();
        Cuentas = trabajo.cuentas;
    }

    void Vaciar()
    {
        Bytes.clear();
        Lineas.clear();
        Salida.clear();
        Diagnosticos.clear();
        Cuentas = {};
        Hecha = false;
        Error = nullptr;
    }

    std::string Bytes;
    std::vector<LineaTanda> Lineas;
    std::string Salida;
    std::string Diagnosticos;
    DestinoCadena DestinoSalida{Salida};
    DestinoCadena DestinoDiagnosticos{Diagnosticos};
    SalidaBuffer BufferSalida{DestinoSalida, false};
    SalidaBuffer BufferDiagnosticos{DestinoDiagnosticos, false};
    CuentasLote Cuentas;
    bool Hecha = false;          // under the lock of the workers' queue
    std::exception_ptr Error;    // a fault while transforming, raised again when written
};

// The worker threads of one source and the queue of batches they take from.
class Cuadrilla {
public:
    Cuadrilla(unsigned hilos, const OpcionesLote& opciones, std::string_view nombre)
    {
        for (unsigned i = 0; i < hilos; ++i) {
            hilos_.emplace_back([this, &opciones, nombre] { Trabajar(opciones, nombre); });
        }
    }

    // Waits for the batches being transformed; those not yet taken are dropped.
    ~Cuadrilla()
    {
        {
            const std::lock_guard<std::mutex> cerrojo(mutex_);
            pendientes_.clear();
            fin_ = true;
        }
        hayTrabajo_.notify_all();
        for (std::thread& hilo : hilos_) {
            hilo.join();
        }
    }

    void Encargar(Tanda& tanda)
    {
        {
            const std::lock_guard<std::mutex> cerrojo(mutex_);
            pendientes_.push_back(&tanda);
        }
        hayTrabajo_.notify_one();
    }

    // Waits until `tanda` is transformed, and raises its fault if it had one.
    void Esperar(Tanda& tanda)
    {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        hayHecha_.wait(cerrojo, [&tanda] { return tanda.Hecha; });
        if (tanda.Error) {
            std::rethrow_exception(tanda.Error);
        }
    }

private:
    void Trabajar(const OpcionesLote& opciones, std::string_view nombre)
    {
        for (;;) {
            Tanda* tanda = nullptr;
            {
                std::unique_lock<std::mutex> cerrojo(mutex_);
                hayTrabajo_.wait(cerrojo, [this] { return fin_ || !pendientes_.empty(); });
                if (pendientes_.empty()) {
                    return;
                }
                tanda = pendientes_.front();
                pendientes_.pop_front();
            }
            std::exception_ptr error;
            try {
                tanda->Transformar(opciones, nombre);
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> cerrojo(mutex_);
                tanda->Error = error;
                tanda->Hecha = true;
            }
            hayHecha_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable hayTrabajo_;
    std::condition_variable hayHecha_;
    std::deque<Tanda*> pendientes_;
    bool fin_ = false;
    std::vector<std::thread> hilos_;
};

}  // namespace

ProcesoLote::ProcesoLote(const OpcionesLote& Opciones, SalidaBuffer& Salida, SalidaBuffer& Diagnosticos)
    : opciones_(Opciones), salida_(Salida), diagnosticos_(Diagnosticos)
{
    EscritorResultados(Salida, Opciones.Formato, Opciones.Separadores).Cabecera();
}

CuentasLote ProcesoLote::ProcesarEnOrden(LectorLineas& Lector, std::string_view Nombre)
{
    TrabajoLineas trabajo(opciones_, salida_, diagnosticos_);
    Linea linea;
    try {
        while (Lector.Siguiente(linea)) {
            trabajo.Procesar(linea.Texto, linea.Numero, linea.DemasiadoLarga, Nombre);
        }
    } catch (const ErrorLectura&) {
        cuentas_ += trabajo.cuentas;
        throw;
    }
    return trabajo.cuentas;
}

CuentasLote ProcesoLote::ProcesarEnTandas(LectorLineas& Lector, std::string_view Nombre)
{
    CuentasLote cuentas;
    // Two batches per thread: one being transformed while the next is read or
    // the last one written. The batches outlive the workers.
    std::vector<std::unique_ptr<Tanda>> tandas;
    std::vector<Tanda*> libres;
    for (unsigned i = 0; i < 2 * opciones_.Hilos; ++i) {
        tandas.push_back(std::make_unique<Tanda>());
        libres.push_back(tandas.back().get());
    }
    std::deque<Tanda*> enCurso;  // in the order of the input
    Cuadrilla cuadrilla(opciones_.Hilos, opciones_, Nombre);

    const auto escribirPrimera = [&] {
        Tanda& tanda = *enCurso.front();
        cuadrilla.Esperar(tanda);
        salida_.AgregarLineas(tanda.Salida);
        diagnosticos_.AgregarLineas(tanda.Diagnosticos);
        cuentas += tanda.Cuentas;
        tanda.Vaciar();
        enCurso.pop_front();
        libres.push_back(&tanda);
    };
    Tanda* nueva = nullptr;
    const auto encargar = [&] {
        if (nueva != nullptr && !nueva->Lineas.empty()) {
            cuadrilla.Encargar(*nueva);
            enCurso.push_back(nueva);
            nueva = nullptr;
        }
    };
    const auto terminar = [&] {
        encargar();
        while (!enCurso.empty()) {
            escribirPrimera();
        }
    };
    Linea linea;
    try {
        while (Lector.Siguiente(linea)) {
            if (nueva == nullptr) {
                if (libres.empty()) {
                    escribirPrimera();
                }
                nueva = libres.back();
                libres.pop_back();
            }
            nueva->Agregar(linea);
            if (nueva->Lineas.size() >= opciones_.LineasPorTanda) {
                encargar();
            }
        }
    } catch (const ErrorLectura&) {
        // The lines read before the fault keep their output.
        terminar();
        cuentas_ += cuentas;
        throw;
    }
    terminar();
    return cuentas;
}

void ProcesoLote::ProcesarFuente(FuenteBytes& Fuente, std::string_view Nombre)
{
    LectorLineas lector(Fuente, opciones_.LongitudMaxima, opciones_.TamanoBloque);
    CuentasLote cuentas;
    try {
        cuentas = opciones_.Hilos > 1 ? ProcesarEnTandas(lector, Nombre) : ProcesarEnOrden(lector, Nombre);
    } catch (const ErrorLectura& error) {
        errorFuente_ = true;
        Diagnostico(diagnosticos_, Nombre, 0, std::string("error de lectura: ") + error.what());
        return;
    }
    cuentas_ += cuentas;
    if (lector.EsUtf16()) {
        errorFuente_ = true;
        Diagnostico(diagnosticos_, Nombre, 0, "está codificado en UTF-16; se espera texto en UTF-8 (o ASCII)");
    } else if (lector.BytesLeidos() == 0) {
        Diagnostico(diagnosticos_, Nombre, 0, "está vacío");
    } else if (cuentas.LineasConPunto == 0) {
        Diagnostico(diagnosticos_, Nombre, 0, "no contiene ningún punto");
    }
}

void ProcesoLote::FuenteIlegible(std::string_view Nombre, std::string_view Motivo)
{
    errorFuente_ = true;
    Diagnostico(diagnosticos_, Nombre, 0, Motivo);
}

int ProcesoLote::EstadoSalida() const
{
    if (errorFuente_) {
        return kSalidaErrorUsoOArchivo;
    }
    return cuentas_.Rechazados > 0 ? kSalidaPuntosRechazados : kSalidaTodoTransformado;
}

}  // namespace kestrova
