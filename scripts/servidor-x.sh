#!/usr/bin/env bash
# Starts a virtual X server with a window manager when there is no display,
# and stops both when the calling script exits. Sourced by the other scripts.

kestrova_servidor_x() {
  [ -n "${DISPLAY:-}" ] && return 0
  local pantalla
  for pantalla in $(seq 99 140); do
    [ -e "/tmp/.X11-unix/X$pantalla" ] || [ -e "/tmp/.X$pantalla-lock" ] || break
  done
  Xvfb ":$pantalla" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  kestrova_pid_xvfb=$!
  export DISPLAY=":$pantalla"
  local intento
  for intento in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  kestrova_pid_openbox=$!
  trap 'kill "$kestrova_pid_openbox" "$kestrova_pid_xvfb" 2>/dev/null || true' EXIT
  sleep 0.5
}
