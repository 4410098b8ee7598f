# SPDX-License-Identifier: MIT
# What the package checks share (sourced): the session's display, and the
# main window of a program started under Wine, found by its title on that
# display, looked at and closed as a user closes it.
: "${build:?}"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Nothing of the build folder's: only what the package holds is found.
unset WINEPATH
if [ -z "${DISPLAY:-}" ] && [ -s "$build/wine-display" ]; then
  DISPLAY=$(cat "$build/wine-display")
  export DISPLAY
fi
fail=0
failed() {
  echo "FAIL: $*"
  fail=1
}

# start_program PROGRAM.exe: starts it and waits for its window
# "DialogCrafter"; sets program_pid and program_window (empty, after saying
# why, when none came).
start_program() {
  local program=$1 i status log
  program_window=
  # What it prints, kept to say why when no window comes.
  log=$(mktemp "$build/main-window-XXXXXX.log")
  wine "$program" >"$log" 2>&1 &
  program_pid=$!
  # A new prefix's first window waits for Wine's desktop and font cache:
  # tens of seconds on a loaded machine.
  for i in $(seq 480); do
    program_window=$(xdotool search --name '^DialogCrafter$' 2>/dev/null | head -n1 || true)
    [ -n "$program_window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.25
  done
  if [ -z "$program_window" ]; then
    if kill -0 "$program_pid" 2>/dev/null; then
      status="still running"
      kill "$program_pid" 2>/dev/null || true
    else
      wait "$program_pid"
      status="ended with status $?"
    fi
    failed "$program opened no window \"DialogCrafter\" ($status); it printed:"
    cat "$log"
  else
    echo "main window of $program: X window $program_window"
  fi
  rm -f "$log"
}

# close_program PROGRAM.exe: closes the window start_program found with
# Alt+F4, as a user does, and waits for the program to end.
close_program() {
  local program=$1 i
  xdotool windowfocus "$program_window" key --window "$program_window" alt+F4 || true
  for i in $(seq 40); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    failed "$program did not end when its window was closed"
    kill "$program_pid" 2>/dev/null || true
  fi
  wait "$program_pid" 2>/dev/null || true
}

# main_window PROGRAM.exe SCREENSHOT.png: starts it, saves the screen once
# its window shows, and closes it.
main_window() {
  local program=$1 shot=$2
  start_program "$program"
  [ -n "$program_window" ] || return
  sleep 1
  import -window root "$shot" && echo "screenshot: $shot"
  close_program "$program"
}

# The command line from the package: its version, and the README's first
# example, Windows' way (CR LF).
command_line() {
  local gen=$1 version=$2 got
  got=$(wine "$gen" --version 2>&1) || failed "$gen --version failed"
  [ "$got" = "dialogcrafter-gen (DialogCrafter) $version"$'\r' ] ||
    [[ $got == "dialogcrafter-gen (DialogCrafter) $version"$'\r\n'* ]] ||
    failed "$gen --version printed: $got"
  got=$(wine "$gen" box --buttons MB_YESNO --icon MB_ICONQUESTION --title Confirmation \
    'Supprimer le fichier ?' 2>&1) || failed "$gen box failed: $got"
  [ "$got" = "Application.MessageBox('Supprimer le fichier ?', 'Confirmation', MB_YESNO or \
MB_ICONQUESTION or MB_DEFBUTTON1);"$'\r' ] || failed "$gen box printed: $got"
}
