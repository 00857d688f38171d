// What the end-to-end tests of the installed kestrova-lote share: a directory
// of the test's own, and the command started there as a user starts it, with
// the standard streams each test needs and the regional settings it names.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kestrova::prueba {

namespace fs = std::filesystem;

struct Ejecucion {
    int Estado = -1;  // exit status; -1 when the process did not exit normally
    int Senal = 0;    // the signal that ended it, if one did
    std::string Salida;
    std::string Errores;
};

inline std::string LeerArchivo(const fs::path& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    std::ostringstream contenido;
    contenido << archivo.rdbuf();
    return contenido.str();
}

// Redirections of the command's standard streams, added to its spawn.
using Redirecciones = std::function<void(posix_spawn_file_actions_t&)>;

class PruebaLoteInstalado : public ::testing::Test {
protected:
    void SetUp() override
    {
        directorio_ = fs::path(KESTROVA_LOTE_DATOS) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(directorio_);
        fs::create_directories(directorio_);
    }

    void Escribir(const std::string& nombre, const std::string& contenido) const
    {
        std::ofstream(directorio_ / nombre, std::ios::binary) << contenido;
    }

    std::string Leer(const std::string& nombre) const { return LeerArchivo(directorio_ / nombre); }

    // Starts the installed command in the test's directory under
    // LC_ALL=`lcAll`, the other regional variables removed, with the
    // redirections `redirigir` adds; -1 when it cannot start.
    pid_t Lanzar(const std::vector<std::string>& argumentos, const Redirecciones& redirigir,
                 const char* lcAll = "C") const
    {
        std::vector<std::string> entorno{std::string("LC_ALL=") + lcAll};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view texto(*variable);
            if (!texto.starts_with("LC_") && !texto.starts_with("LANG")) {
                entorno.emplace_back(texto);
            }
        }
        std::vector<std::string> argv{KESTROVA_LOTE_INSTALADO};
        argv.insert(argv.end(), argumentos.begin(), argumentos.end());
        const auto punteros = [](std::vector<std::string>& textos) {
            std::vector<char*> lista;
            for (std::string& texto : textos) {
                lista.push_back(texto.data());
            }
            lista.push_back(nullptr);
            return lista;
        };
        std::vector<char*> argvC = punteros(argv);
        std::vector<char*> entornoC = punteros(entorno);
        const std::string dir = directorio_.string();
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addchdir_np(&acciones, dir.c_str());
        redirigir(acciones);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, argvC[0], &acciones, nullptr, argvC.data(), entornoC.data());
        posix_spawn_file_actions_destroy(&acciones);
        if (error != 0) {
            ADD_FAILURE() << "no se pudo ejecutar " << argvC[0];
            return -1;
        }
        return pid;
    }

    // Waits for the command and fills in how it ended. A command that runs
    // on past `plazo` (one that feeds its output back in) is killed, and the
    // test fails.
    static void Esperar(pid_t pid, Ejecucion& ejecucion, std::chrono::seconds plazo = std::chrono::seconds(60))
    {
        if (pid < 0) {
            return;
        }
        const auto limite = std::chrono::steady_clock::now() + plazo;
        int estado = 0;
        pid_t terminado = 0;
        while ((terminado = waitpid(pid, &estado, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limite) {
            usleep(10000);
        }
        if (terminado == 0) {
            ADD_FAILURE() << "la orden no terminó a tiempo";
            kill(pid, SIGKILL);
            waitpid(pid, &estado, 0);
            return;
        }
        ejecucion.Estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        ejecucion.Senal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
    }

    // Runs the command with `entrada` on its standard input and its output
    // and diagnostics in files, unless `redirigir` sends them elsewhere.
    Ejecucion EjecutarCon(const std::vector<std::string>& argumentos, const std::string& entrada, const char* lcAll,
                          const Redirecciones& redirigir, std::chrono::seconds plazo) const
    {
        Escribir(".entrada", entrada);
        Escribir(".salida", "");
        const pid_t pid = Lanzar(
            argumentos,
            [&](posix_spawn_file_actions_t& acciones) {
                posix_spawn_file_actions_addopen(&acciones, 0, ".entrada", O_RDONLY, 0);
                posix_spawn_file_actions_addopen(&acciones, 1, ".salida", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                posix_spawn_file_actions_addopen(&acciones, 2, ".errores", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                redirigir(acciones);
            },
            lcAll);
        Ejecucion ejecucion;
        Esperar(pid, ejecucion, plazo);
        ejecucion.Salida = Leer(".salida");
        ejecucion.Errores = Leer(".errores");
        return ejecucion;
    }

    fs::path directorio_;
};

}  // namespace kestrova::prueba
