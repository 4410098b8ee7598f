# SPDX-License-Identifier: MIT
# Bash completion of dialogcrafter-gen: its commands, the options of each
# command and their values, in the case the generated source writes them.
# read takes the options of all three commands and --options, no others.
_dialogcrafter_gen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  # "=" breaks words: "--type=mt" arrives as "--type" "=" "mt".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 3 ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  # Before a command, only what may stand there: a command, or --help and
  # --version once a dash is typed.
  if [[ $COMP_CWORD -eq 1 ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W 'dlg box read' -- "$cur"))
    fi
    return
  fi
  [[ $command == dlg || $command == box || $command == read ]] || return

  # read's choices are the call's own: only its options take values.
  if [[ $command == read ]]; then
    case $prev in --type | --buttons | --help-context | --title | --icon | --default) return ;; esac
  fi

  local values=
  case $prev in
    --type) values='mtWarning mtError mtInformation mtConfirmation mtCustom' ;;
    --buttons)
      if [[ $command == dlg ]]; then
        values='mbOk mbOk,mbCancel mbYes,mbNo mbYes,mbNo,mbCancel mbAbort,mbRetry mbAbort,mbRetry,mbIgnore'
      else
        values='MB_OK MB_OKCANCEL MB_YESNO MB_YESNOCANCEL MB_RETRYCANCEL MB_ABORTRETRYIGNORE'
      fi
      ;;
    --icon) values='MB_ICONEXCLAMATION MB_ICONSTOP MB_ICONINFORMATION MB_ICONQUESTION none' ;;
    --default) values='1 2 3' ;;
    --form) values='standart if case' ;;
    --encoding) values='utf-8 windows-1252' ;;
    --target) values='delphi lazarus' ;;
    -o | --output)
      # One name per line, so that a name with blanks stays one word.
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --title | --help-context) return ;;  # free text, digits
  esac
  # The program takes values in any case: "mterr" completes to mtError.
  if [[ -n $values ]]; then
    local value
    COMPREPLY=()
    for value in $values; do
      [[ ${value,,} == "${cur,,}"* ]] && COMPREPLY+=("$value")
    done
    return
  fi

  if [[ $cur == -* ]]; then
    local options='--form --target -o --output --encoding --help --version'
    case $command in
      dlg) options+=' --type --buttons --help-context' ;;
      box) options+=' --title --icon --buttons --default' ;;
      read) options+=' --options' ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  fi
}
complete -F _dialogcrafter_gen dialogcrafter-gen
