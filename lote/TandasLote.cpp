#include "TandasLote.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace kestrova {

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
        // Its line end, after the text as in the reader's buffer (Linea).
        Bytes.push_back('\n');
    }

    void Transformar(const OpcionesLote& opciones)
    {
        TrabajoLineas trabajo(opciones, BufferSalida, BufferDiagnosticos);
        const std::string_view bytes(Bytes);
        Linea una;
        for (const LineaTanda& linea : Lineas) {
            una.Texto = bytes.substr(linea.Inicio, linea.Longitud);
            una.Numero = linea.Numero;
            una.DemasiadoLarga = linea.DemasiadoLarga;
            trabajo.Procesar(una, Nombre);
        }
        BufferSalida.Vaciar();
        BufferDiagnosticos.Vaciar();
        Cuentas = trabajo.Cuentas;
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

    std::string_view Nombre;  // the source of the lines, in the diagnostics
    std::string Bytes;
    std::vector<LineaTanda> Lineas;
    std::string Salida;
    std::string Diagnosticos;
    DestinoCadena DestinoSalida{Salida};
    DestinoCadena DestinoDiagnosticos{Diagnosticos};
    SalidaBuffer BufferSalida{DestinoSalida, false};
    SalidaBuffer BufferDiagnosticos{DestinoDiagnosticos, false};
    CuentasLote Cuentas;
    bool Hecha = false;        // under the lock of the workers' queue
    std::exception_ptr Error;  // a fault while transforming, raised again when written
};

// The worker threads and the queue of batches they take from.
class Cuadrilla {
public:
    Cuadrilla(unsigned hilos, const OpcionesLote& opciones)
    {
        for (unsigned i = 0; i < hilos; ++i) {
            hilos_.emplace_back([this, &opciones] { Trabajar(opciones); });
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
    void Trabajar(const OpcionesLote& opciones)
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
                tanda->Transformar(opciones);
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

TandasLote::TandasLote(const OpcionesLote& Opciones) : opciones_(Opciones)
{
    // Two batches per thread: one being transformed while the next is read or
    // the last one written.
    for (unsigned i = 0; i < 2 * opciones_.Hilos; ++i) {
        tandas_.push_back(std::make_unique<Tanda>());
    }
    cuadrilla_ = std::make_unique<Cuadrilla>(opciones_.Hilos, opciones_);
}

TandasLote::~TandasLote() = default;

void TandasLote::Procesar(LectorLineas& Lector, std::string_view Nombre, SalidaBuffer& Salida,
                          SalidaBuffer& Diagnosticos, CuentasLote& Cuentas)
{
    std::vector<Tanda*> libres;
    for (const std::unique_ptr<Tanda>& tanda : tandas_) {
        libres.push_back(tanda.get());
    }
    std::deque<Tanda*> enCurso;  // in the order of the input

    const auto escribirPrimera = [&] {
        Tanda& tanda = *enCurso.front();
        cuadrilla_->Esperar(tanda);
        Salida.AgregarLineas(tanda.Salida);
        Diagnosticos.AgregarLineas(tanda.Diagnosticos);
        Cuentas += tanda.Cuentas;
        tanda.Vaciar();
        enCurso.pop_front();
        libres.push_back(&tanda);
    };
    Tanda* nueva = nullptr;
    const auto encargar = [&] {
        if (nueva != nullptr && !nueva->Lineas.empty()) {
            cuadrilla_->Encargar(*nueva);
            enCurso.push_back(nueva);
            nueva = nullptr;
        }
    };
    const auto terminar = [&] {
        if (nueva != nullptr && enCurso.empty()) {
            // The source fills less than one batch: the reading thread, which
            // would only wait for a worker, transforms it itself and spares
            // the round trip (a run over many small files).
            nueva->Transformar(opciones_);
            nueva->Hecha = true;
            enCurso.push_back(nueva);
            nueva = nullptr;
        }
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
                nueva->Nombre = Nombre;
            }
            nueva->Agregar(linea);
            if (nueva->Lineas.size() >= opciones_.LineasPorTanda) {
                encargar();
            }
        }
    } catch (const ErrorLectura&) {
        // The lines read before the fault keep their output.
        terminar();
        throw;
    }
    terminar();
}

}  // namespace kestrova
