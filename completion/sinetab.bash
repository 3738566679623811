# SPDX-License-Identifier: MIT
# Bash completion for sinetab: its long options, the syntax names after
# --syntax and file names after --output. Options and syntaxes are read from
# the --help of the program being completed, so a new one needs no change
# here. Installed as share/bash-completion/completions/sinetab.

# Reads the help of the program $1 into the caller's _sinetab_options (every
# long option), _sinetab_valued (those that take a value, written
# "--label NAME" there) and _sinetab_syntaxes (the names under "Syntaxes:").
_sinetab_read_help() {
  local program=$1
  # The command as typed: bash has not expanded a leading ~ yet.
  [[ $program == \~/* ]] && program=$HOME/${program#\~/}
  _sinetab_options=() _sinetab_valued=() _sinetab_syntaxes=()
  local line in_syntaxes='' option='^ +(-[^- ], +)?(--[a-z][a-z-]*)( [A-Z]+)?'
  while IFS= read -r line; do
    if [[ $line == Syntaxes:* ]]; then
      in_syntaxes=1
    elif [[ $line != ' '* ]]; then
      in_syntaxes=''
    elif [[ $in_syntaxes && $line =~ ^\ +([^ ]+) ]]; then
      _sinetab_syntaxes+=("${BASH_REMATCH[1]}")
    elif [[ $line =~ $option ]]; then
      _sinetab_options+=("${BASH_REMATCH[2]}")
      [[ ${BASH_REMATCH[3]} ]] && _sinetab_valued+=("${BASH_REMATCH[2]}")
    fi
  done < <("$program" --help 2>/dev/null)
}

_sinetab_takes_value() {
  local option
  for option in "${_sinetab_valued[@]}"; do
    [[ $1 == "$option" ]] && return 0
  done
  return 1
}

_sinetab() {
  COMPREPLY=()
  local _sinetab_options _sinetab_valued _sinetab_syntaxes
  _sinetab_read_help "$1"
  local words=() cur i word joined='^--[a-z-]+=?$'
  # Bash splits --syntax=NAME into three words at the '='; join them again.
  for ((i = 1; i <= COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $COMP_WORDBREAKS == *=* ]] && ((${#words[@]} > 0)) && [[ ${words[-1]} =~ $joined ]] &&
      [[ $word == = || ${words[-1]} == *= ]]; then
      words[-1]+=$word
    else
      words+=("$word")
    fi
  done
  cur=${words[-1]}
  unset 'words[-1]'

  # Options come first; a number or "--" ends them, and a value is no option.
  for ((i = 0; i < ${#words[@]}; i++)); do
    word=${words[i]}
    if _sinetab_takes_value "$word"; then
      ((i++))
    elif [[ $word != --[a-z]* ]]; then
      return 0
    fi
  done

  local option='' prefix=''
  ((${#words[@]} > 0)) && option=${words[-1]}
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
    # Readline replaces only what follows the '=', unless '=' splits no word.
    [[ $COMP_WORDBREAKS == *=* ]] || prefix=$option=
  elif ! _sinetab_takes_value "$option"; then
    option=''
  fi
  case $option in
  --syntax) mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "${_sinetab_syntaxes[*]}" -- "$cur") ;;
  --output)
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    ;;
  '') [[ $cur == -* ]] && mapfile -t COMPREPLY < <(compgen -W "${_sinetab_options[*]}" -- "$cur") ;;
  esac
  return 0
}

complete -F _sinetab sinetab
