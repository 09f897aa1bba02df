#!/usr/bin/env bash
# The layer check on small trees: a clean one passes, each kind of upward
# include fails and is named, the listed crossings pass.
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t"/{platform,torvane,devices/x,app/framework,app/graphics,app/services,app/menus,app/assembly} \
    "$work/t"/app/{adgets,exchange,online,settings,programs,data/manager,data/search,data/transfer,data/files}
  : >"$work/t/platform/P.h"
  printf '#include "platform/P.h"\n' >"$work/t/devices/x/D.cpp"
  printf '#include "devices/x/D.h"\n#include "app/graphics/G.h"\n' >"$work/t/app/framework/F.cpp"
  printf '#include "app/framework/F.h"\n' >"$work/t/app/services/S.cpp"
  printf '#include "app/services/S.h"\n#include <vector>\n#include "Local.h"\n' >"$work/t/app/menus/M.cpp"
  printf '#include "app/menus/M.h"\n' >"$work/t/app/assembly/A.cpp"
}

expect() { # name, want (0 pass / 1 fail), text the output must hold
  local out rc
  out=$("$check" "$work/t" 2>&1); rc=$?
  if [ "$rc" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: exit $rc, output:"; echo "$out"; fails=$((fails + 1))
  else
    echo "ok   $1"
  fi
}

tree; expect "clean tree" 0 "every one downward"
for c in \
  "app/framework/F.cpp|app/menus/MainMenuC.h" \
  "app/framework/F.cpp|app/settings/SettingsCacheC.h" \
  "app/services/S.cpp|app/programs/P.h" \
  "app/services/S.cpp|app/menus/LvlLplumDlgC.h" \
  "devices/x/D.cpp|app/framework/DevFacade.h" \
  "platform/P.h|devices/x/D.h" \
  "app/menus/M.cpp|app/assembly/ProviderAssemblyC.h" \
  "app/exchange/E.cpp|app/online/SerialDispatcher.h" \
  "app/online/O.cpp|app/menus/FncDlgC.h" \
  "app/menus/M.cpp|app/settings/PinDlgC.h" \
  "app/data/files/F.cpp|app/data/search/PtSrchC.h" \
  "app/data/search/S.cpp|app/data/manager/DamApplC.h" \
  "app/data/manager/D.cpp|app/data/transfer/DamDefNameDlgC.h" \
  "app/data/transfer/T.cpp|app/settings/PinDlgC.h" \
  "app/settings/S.cpp|app/programs/survey/TacApplC.h" \
  "app/exchange/E.cpp|app/programs/survey/MlnCalcC.h" \
  "app/graphics/G.cpp|app/adgets/ButtonAdgC.h"; do
  tree
  printf '  #  include "%s"\n' "${c#*|}" >>"$work/t/${c%%|*}"
  expect "${c%%|*} -> ${c#*|}" 1 "${c%%|*}:"
done
# Each step of layers 3 and 5 includes the steps below it.
for c in \
  "app/adgets/A.cpp|app/graphics/ButtonAdgIC.h" \
  "app/online/O.cpp|app/exchange/export/OutputChannel.h" \
  "app/menus/M.cpp|app/online/RemoteModeC.h" \
  "app/data/search/S.cpp|app/data/files/FileListC.h" \
  "app/data/transfer/T.cpp|app/data/manager/DamApplC.h" \
  "app/settings/S.cpp|app/menus/MenuSupport.h" \
  "app/programs/P.cpp|app/settings/EsuPrsCDlgC.h" \
  "app/programs/P.cpp|app/data/search/PtSrchC.h" \
  "app/graphics/WidgetFactoryC.cpp|app/displays/DisplayWdgFactory.h"; do
  tree
  printf '#include "%s"\n' "${c#*|}" >>"$work/t/${c%%|*}"
  expect "${c%%|*} -> ${c#*|} (downward)" 0 "every one downward"
done
exit $((fails > 0))
