# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the gas syntax, with the GNU as of the
# target that GAS_PREFIX names: empty for the native one, or such as
# "s390x-linux-gnu-". The including source gives a section; a label after the
# table gives its length, since some targets pad .data in the object (s390x
# to 4 bytes, PE to 16).
: "${GAS_PREFIX=}"
needs="${GAS_PREFIX}as ${GAS_PREFIX}nm ${GAS_PREFIX}objcopy"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 4"

# .2byte stores in the target's own byte order.
case $GAS_PREFIX in
s390* | m68hc1*) word_order=big ;;
*) word_order=little ;;
esac

assemble() { # DIR LOG
  printf '\t.data\n\t.include "table.asm"\n__tab_end_:\n' >"$1/wrap.s"
  (cd "$1" && "${GAS_PREFIX}as" -o wrap.o wrap.s &&
    "${GAS_PREFIX}objcopy" -O binary -j .data wrap.o data.bin) >"$2" 2>&1 || return
  length=$("${GAS_PREFIX}nm" "$1/wrap.o" | awk '$3 == "__tab_end_" { print $1 }')
  [ -n "$length" ] || { echo "gas: no end label in the object" >>"$2"; return 1; }
  head -c "$((0x$length))" "$1/data.bin" >"$1/out.bin"
}
