#!/usr/bin/env bash
# The program on a real (virtual) X display, driven by real key events: it starts, shows the login
# dialog "系统登录", takes "超级用户" with an empty password from the keyboard, leaves the main window
# "Korvane" with the focus, and ends through "退出系统" and Yes with exit status 0.
#   tests/application/EndToEnd.sh <program> [picture folder]
# Needs Xvfb and xdotool (scripts/install-deps.sh). On failure the screen is left as
# end-to-end-failure.png in the picture folder (default: the current folder).
set -euo pipefail

program=$1
pictures=${2:-.}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "EndToEnd: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "EndToEnd: $*"
  command -v import >/dev/null && import -display "$DISPLAY" -window root "$pictures/end-to-end-failure.png" 2>/dev/null || true
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# A display of its own, whose number the server picks.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$fd" number || { cat "$work/xvfb.log"; echo "EndToEnd: Xvfb did not start"; exit 1; }
export DISPLAY=":$number"

# The program runs from a folder of its own, so that its database is made there.
cp "$program" "$work/Velmora_System"
(cd "$work" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ./Velmora_System >"$work/program.log" 2>&1) &
program_pid=$!

# Waits up to $2 seconds for a window named $1; prints its id.
window_named() {
  local id
  for _ in $(seq $(($2 * 5))); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Waits up to $2 seconds for the window with the keyboard focus to be named $1.
focus_named() {
  for _ in $(seq $(($2 * 5))); do
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
key() { xdotool key --delay 100 "$@"; sleep 0.5; }

window_named "系统登录" 60 >/dev/null || fail "the login dialog 系统登录 did not appear"
focus_named "系统登录" 10 || fail "the login dialog does not have the keyboard focus"
key Down           # the first operator, 超级用户: the focus moves to the password box
key Return         # Enter in the empty password box moves to 确定
key Return         # 确定
focus_named "Korvane" 30 || fail "the main window Korvane is not active after the login"

key alt+x          # 〖退出系统&X〗
window_named "询问" 30 >/dev/null || fail "the exit question 询问 did not appear"
key Return         # Yes, the default button
for _ in $(seq 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Yes"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "EndToEnd: logged in as 超级用户 and left through 退出系统 with status 0"
