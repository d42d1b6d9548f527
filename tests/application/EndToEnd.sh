#!/usr/bin/env bash
# The program on a real (virtual) X display without a window manager, driven by real key events
# and clicks as a person would: started over a file that is no database, it says so in a message
# box and ends with status 1; from a folder of its own it starts, shows the login dialog
# "系统登录", takes "超级用户" with an empty password from the keyboard, leaves the main window
# "Korvane" maximized over the screen with the focus; "员工设置" on the navigation bar opens the
# operator list "操作员设置", whose "添加" adds an operator through "添加用户" (its user name is
# copied there); the list closes, the tool button "操作员设置" opens
# the password form "密码设置", which changes the password; the tool button "到货查询" opens the
# arrival query, where one click on a line's first arrival and typing record it in the database
# (read back with sqlite3); and the program ends through
# "退出系统" and Yes with exit status 0, handing what it copied to the desktop's clipboard manager
# (ours: tests/ClipboardManager.cpp), from which another program pastes it after the end. After
# each dialog the focus is back where it was. Started again, an arrival typed and not yet posted
# when the system ends the program (SIGTERM) is saved, and what it copied outlives it as well.
#   tests/application/EndToEnd.sh <program> <clipboard manager> [picture folder]
# Needs Xvfb, xdotool and sqlite3 (scripts/install-deps.sh). On failure the screen is left as
# end-to-end-failure.png in the picture folder (default: the current folder).
set -euo pipefail

program=$1
clipboard_manager=$2
pictures=${3:-.}
for tool in Xvfb xdotool sqlite3; do
  command -v "$tool" >/dev/null || { echo "EndToEnd: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid="" program_pid="" manager_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "EndToEnd: $*"
  command -v import >/dev/null && import -display "$DISPLAY" -window root "$pictures/end-to-end-failure.png" 2>/dev/null || true
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  [ -s "$work/xvfb.log" ] && sed 's/^/  xvfb: /' "$work/xvfb.log"
  exit 1
}

# A display of its own, whose number the server picks. Without -noreset the server starts itself
# anew each time its last client leaves, and a program started meanwhile finds no display.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$fd" number || { cat "$work/xvfb.log"; echo "EndToEnd: Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
# The program starts only once the server answers a client: a server that announced its number
# but does not answer (or died) is reported with its own log, not as the program's fault.
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.2
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { cat "$work/xvfb.log"; echo "EndToEnd: Xvfb on :$number does not answer"; exit 1; }


# Polls five times a second, up to $1 seconds, until the rest of the line succeeds.
poll() {
  local tries=$(($1 * 5))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 | grep .; }
gone() { ! shown "$1" >/dev/null; }
focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
# Waits up to $2 seconds for the window named $1 to show; prints its id.
window_named() { poll "$2" shown "$1"; }
key() { xdotool key --delay 50 "$@"; }
type_text() { xdotool type --delay 50 "$1"; }
# Clicks at ($2, $3) of the window $1 (window coordinates: a form's client area starts below its
# 22-pixel caption and 3-pixel border), pointing there first as a person does: a control learns
# that the mouse is over it once the program is idle (the navigation bar forgets its hot header
# then, and a press before it would find none).
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
}
# Clicks at ($3, $4) of the window $2 until the window named $1 shows.
open_by_click() {
  for _ in 1 2 3 4 5; do
    click "$2" "$3" "$4"
    poll 2 shown "$1" >/dev/null && return 0
  done
  return 1
}

# Runs the program from the folder $1 (copied there, so that its database is found or made there).
start_in() {
  cp "$program" "$1/Velmora_System"
  (cd "$1" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ./Velmora_System >"$work/program.log" 2>&1) &
  program_pid=$!
}
# Waits for the program to end; fails unless its exit status is $1.
ended_with() {
  poll 30 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq "$1" ] || fail "the program ended with status $status, not $1"
}

# A database file that is none: the start says so in a box on the desktop, before any login, and
# the program ends once the box is closed.
mkdir -p "$work/damaged/Data"
echo "a letter, not a database" >"$work/damaged/Data/quenby_db.mdb"
start_in "$work/damaged"
poll 60 focused "Velmora_System" || fail "a database that cannot be opened showed no message on the desktop"
shown "系统登录" >/dev/null && fail "the login dialog showed over a database that cannot be opened"
key Return
ended_with 1
grep -q "不是本系统的数据库文件" "$work/program.log" || fail "the log does not say why the start failed"

# A clipboard manager on the desktop, as a desktop session runs one.
exec {manager_fd}< <(exec "$clipboard_manager" manage 2>"$work/manager.log")
manager_pid=$!
read -r -t 10 -u "$manager_fd" ready && [ "$ready" = ready ] || fail "the clipboard manager did not start: $(cat "$work/manager.log")"

start_in "$work"
window_named "系统登录" 60 >/dev/null || fail "the login dialog 系统登录 did not appear"
poll 10 focused "系统登录" || fail "the login dialog does not have the keyboard focus"
key Down           # the first operator, 超级用户: the focus moves to the password box
key Return         # Enter in the empty password box moves to 确定
key Return         # 确定
poll 30 focused "Korvane" || fail "the main window Korvane is not active after the login"
main=$(window_named "Korvane" 5) || fail "the main window Korvane is not shown"
# No window manager maximizes it here: the program covers the screen itself.
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "the main window is at $X,$Y ${WIDTH}x$HEIGHT, not maximized over 1024x768"

# 员工设置: the group 基础数据 opens first, sliding up for about a tenth of a second (nothing on the
# screen tells its end, and a click during the slide goes to the group that is leaving).
click "$main" 50 107
sleep 1
open_by_click "操作员设置" "$main" 59 219 || fail "员工设置 did not open the operator list 操作员设置"
list=$(shown "操作员设置")
poll 10 focused "操作员设置" || fail "the operator list does not have the keyboard focus"
open_by_click "添加用户" "$list" 319 58 || fail "添加 did not open the dialog 添加用户"
dialog=$(shown "添加用户")
poll 10 focused "添加用户" || fail "the dialog 添加用户 does not have the keyboard focus"
type_text "e2e"    # 用户名, copied
key shift+Home ctrl+c End
key Tab
type_text "pw"     # 密码
key Tab
type_text "pw"     # 确认密码
key Tab Down Down  # 权限: 操作员
click "$dialog" 96 226  # 确定
poll 10 gone "添加用户" || fail "确定 did not close the dialog 添加用户"
poll 10 focused "操作员设置" || fail "the operator list did not get the focus back from 添加用户"
click "$list" 319 282   # 退出
poll 10 gone "操作员设置" || fail "退出 did not close the operator list"
poll 10 focused "Korvane" || fail "the main window did not get the focus back from the operator list"

# The tool button 操作员设置: the password form changes the administrator's password.
open_by_click "密码设置" "$main" 197 60 || fail "the tool button 操作员设置 did not open the password form 密码设置"
form=$(shown "密码设置")
poll 10 focused "密码设置" || fail "the password form does not have the keyboard focus"
key Tab            # 原密码 is empty
type_text "n1"     # 新密码
key Tab
type_text "n1"     # 确认密码
click "$form" 80 162    # 确定
poll 10 focused "Velmora_System" || fail "确定 on the password form showed no message"
key Return         # 密码修改成功!, and the form closes
poll 10 gone "密码设置" || fail "the password form stayed open: the password was not changed"
poll 10 focused "Korvane" || fail "the main window did not get the focus back from the password form"

# An arrival typed into a line of the arrival query by one click and the keys. A saved line of last
# week is put into the program's database; 到货查询 lists it last and current; one click on its
# 第一次收货|数量 and "7" record the first arrival, which 退出 posts: the database holds 7 as the
# first arrival and the drawing number as it was.
db="$work/Data/quenby_db.mdb"
stored() { sqlite3 "$db" "SELECT [1st到货数量] || ' ' || 零件图号 || ' ' || 剩余累计 FROM 外协件加工统计表 WHERE 编号='E2E1'"; }
sqlite3 "$db" "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单价, 总价, 加工单位, 发货日期, 制表人,
  [1st到货数量], [2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况) VALUES ('E2E1', 'DRAW-1', '轴',
  10, 2, 20, '华东机械', datetime('now', 'localtime', '-7 days', 'start of day'), '超级用户', 0, 0, 0, 0, 10, '否', 0)" ||
  fail "the line could not be put into the database"
open_by_click "到货查询" "$main" 105 62 || fail "the tool button 到货查询 did not open the arrival query"
arrivals=$(shown "到货查询")
poll 10 focused "到货查询" || fail "the arrival query does not have the keyboard focus"
click "$arrivals" 649 195   # the line's 第一次收货|数量
type_text "7"
click "$arrivals" 594 75   # 退出
poll 10 gone "到货查询" || fail "退出 did not close the arrival query"
[ "$(stored)" = "7.0 DRAW-1 3.0" ] || fail "the arrival typed with one click is stored as '$(stored)', not '7.0 DRAW-1 3.0'"
poll 10 focused "Korvane" || fail "the main window did not get the focus back from the arrival query"

key alt+x          # 〖退出系统&X〗
poll 30 focused "询问" || fail "the exit question 询问 did not appear with the keyboard focus"
key Return         # Yes, the default button
ended_with 0
# Another program pastes what the program copied, now held by the clipboard manager.
pasted=$("$clipboard_manager" read UTF8_STRING) || fail "what the program copied is gone with it"
[ "$pasted" = "e2e" ] || fail "what the program copied is pasted as '$pasted', not 'e2e'"

# The system ends the program (SIGTERM, as at a desktop logout) while an arrival is typed into the
# arrival query and not yet posted: the program ends as its own exit does, the query's close
# saving the arrival, and its exit status is 0.
sqlite3 "$db" "UPDATE 外协件加工统计表 SET [1st到货数量]=0, 累计到货数量=0, 剩余累计=10, 到货状况='否' WHERE 编号='E2E1'" ||
  fail "the line could not be put back"
start_in "$work"
window_named "系统登录" 60 >/dev/null || fail "the login dialog 系统登录 did not appear the second time"
poll 10 focused "系统登录" || fail "the login dialog does not have the keyboard focus the second time"
key Down
type_text "n1"     # the password changed above
key Return Return
poll 30 focused "Korvane" || fail "the main window Korvane is not active after the second login"
main=$(window_named "Korvane" 5) || fail "the main window Korvane is not shown the second time"
open_by_click "到货查询" "$main" 105 62 || fail "the tool button 到货查询 did not open the arrival query the second time"
arrivals=$(shown "到货查询")
poll 10 focused "到货查询" || fail "the arrival query does not have the keyboard focus the second time"
click "$arrivals" 109 43    # 图号, whose text is copied
type_text "D1"
key shift+Home ctrl+c
click "$arrivals" 649 195   # the line's 第一次收货|数量
type_text "6"
sleep 0.5
kill -TERM "$program_pid"
ended_with 0
[ "$(stored)" = "6.0 DRAW-1 4.0" ] || fail "the arrival typed before SIGTERM is stored as '$(stored)', not '6.0 DRAW-1 4.0'"
pasted=$("$clipboard_manager" read UTF8_STRING) || fail "what the program copied is gone with it after SIGTERM"
[ "$pasted" = "D1" ] || fail "what the program copied before SIGTERM is pasted as '$pasted', not 'D1'"
echo "EndToEnd: a database that cannot be opened was said on the desktop; logged in as 超级用户, added an operator, changed the password, typed an arrival and left through 退出系统 with status 0, what it copied pasted after it; an arrival typed before SIGTERM was saved, what it copied pasted after it"
