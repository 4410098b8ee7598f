# SPDX-License-Identifier: MIT
# Bash completion of dialogcrafter-gen: its commands, the options of each
# command and their values, in the case the generated source writes them.
_dialogcrafter_gen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]}
  # "=" breaks words: "--type=mt" arrives as "--type" "=" "mt".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 3 ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  if [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -W 'dlg box --help --version' -- "$cur"))
    return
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
    -o | --output)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --title | --help-context) return ;;  # free text, digits
  esac
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi

  if [[ $cur == -* ]]; then
    local options='--form -o --output --encoding --help --version'
    case $command in
      dlg) options+=' --type --buttons --help-context' ;;
      box) options+=' --title --icon --buttons --default' ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  fi
}
complete -F _dialogcrafter_gen dialogcrafter-gen
