# Shared shell functions for the project's scripts. Source, do not run.
# shellcheck shell=bash

VODED_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VODED_BUILD=${VODED_BUILD:-$VODED_ROOT/build}
export WINEPREFIX=${WINEPREFIX:-$VODED_BUILD/wine-prefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# A fixed locale: Wine derives its ANSI code page from it.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

voded_log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# Processes this script started; stopped by pid on exit, nothing else.
VODED_PIDS=()
voded_stop_started() {
  local i pid
  # Our wineserver ends its own client processes (services, desktop) as it goes.
  if [ -n "${VODED_WINESERVER_PID:-}" ] && kill -0 "$VODED_WINESERVER_PID" 2>/dev/null; then
    wineserver -k 2>/dev/null || true
  fi
  for ((i = ${#VODED_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${VODED_PIDS[i]}
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  VODED_PIDS=()
}

# Starts a private Xvfb on a free display and exports DISPLAY.
voded_start_xvfb() {
  local fifo display
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix 3>"$fifo" >/dev/null 2>&1 &
  VODED_PIDS+=($!)
  # -nolisten unix still leaves the abstract socket, which is what clients use.
  read -r -t 20 display <"$fifo" || { rm -f "$fifo"; voded_log "Xvfb did not start"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$display"
  voded_log "Xvfb on $DISPLAY (pid ${VODED_PIDS[-1]})"
}

# Starts a persistent wineserver for $WINEPREFIX, in the foreground of its own process.
voded_start_wineserver() {
  wineserver -f -p >/dev/null 2>&1 &
  export VODED_WINESERVER_PID=$!
  VODED_PIDS+=($!)
  for _ in $(seq 100); do
    [ -S "$(voded_wineserver_socket)" ] && break
    sleep 0.1
  done
  voded_log "wineserver for $WINEPREFIX (pid ${VODED_PIDS[-1]})"
}

voded_wineserver_socket() {
  local inode dev
  dev=$(stat -c %d "$WINEPREFIX" 2>/dev/null | xargs printf '%x')
  inode=$(stat -c %i "$WINEPREFIX" 2>/dev/null | xargs printf '%x')
  echo "/tmp/.wine-$(id -u)/server-$dev-$inode/socket"
}

# ccache, when present, shares compiled objects between checkouts (paths are made relative
# to each checkout, so worktrees hit each other's cache).
# (Exported here, not inside voded_launcher: that runs in a command substitution.)
export CCACHE_BASEDIR="$VODED_ROOT" CCACHE_NOHASHDIR=1
voded_launcher() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

voded_configure_windows() {
  # shellcheck disable=SC2046
  cmake -S "$VODED_ROOT" -B "$VODED_BUILD/win" -G Ninja $(voded_launcher) \
    -DCMAKE_TOOLCHAIN_FILE="$VODED_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

voded_configure_native() {
  # shellcheck disable=SC2046
  cmake -S "$VODED_ROOT" -B "$VODED_BUILD/native" -G Ninja $(voded_launcher) \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DVODED_SANITIZE=ON -DVODED_FUZZ=ON "$@" >/dev/null
}
