// EnHilos: one piece of work run on several threads at once, each call given
// its thread's number, the first on the calling thread, and every one waited
// for before it returns.
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

namespace kestrova {

template <typename Trabajo>
void EnHilos(std::size_t Hilos, const Trabajo& Hacer)
{
    std::vector<std::thread> otros;
    for (std::size_t hilo = 1; hilo < Hilos; ++hilo) {
        otros.emplace_back(Hacer, hilo);
    }
    Hacer(0);
    for (std::thread& otro : otros) {
        otro.join();
    }
}

}  // namespace kestrova
