# deploy/: the Kubernetes manifest parses and runs an Indexed Job whose shard count is its
# completion count; the Slurm script is valid bash whose shard count is its array size; the
# container's packages exist in Debian. Nothing is run on an engine here.

set(deploy ${SOURCE_DIR}/deploy)
execute_process(COMMAND python3 -c "
import sys, yaml
job = yaml.safe_load(open(sys.argv[1]))
body = job['spec']   # Kubernetes' own name for a Job's body
assert job['kind'] == 'Job' and body['completionMode'] == 'Indexed', 'not an Indexed Job'
args = body['template']['spec']['containers'][0]['args']
assert args[0] == 'render' and '--split-by' in args, args
shards = int(args[args.index('--shard') + 1])
assert shards == body['completions'], (shards, body['completions'])
assert any('{key}' in a for a in args), 'no {key} in the output name'
" ${deploy}/kubernetes-indexed-job.yaml RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "deploy/kubernetes-indexed-job.yaml: ${err}")
endif()

execute_process(COMMAND bash -n ${deploy}/slurm-array.sh RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "deploy/slurm-array.sh: ${err}")
endif()
file(READ ${deploy}/slurm-array.sh slurm)
if(NOT slurm MATCHES "#SBATCH --array=1-([0-9]+)" )
  message(FATAL_ERROR "deploy/slurm-array.sh: no array")
endif()
set(tasks ${CMAKE_MATCH_1})
if(NOT slurm MATCHES "--shard ${tasks} ")
  message(FATAL_ERROR "deploy/slurm-array.sh: the shard count is not the array's ${tasks} tasks")
endif()

file(READ ${deploy}/Containerfile containerfile)
string(REGEX MATCHALL "apt-get install -y --no-install-recommends[^&]*" installs "${containerfile}")
set(packages "")
foreach(block ${installs})
  string(REGEX REPLACE "apt-get install -y --no-install-recommends|\\\\|\n" " " block "${block}")
  separate_arguments(words UNIX_COMMAND "${block}")
  foreach(w ${words})
    if(NOT w MATCHES "^/tmp/" AND NOT w MATCHES "^-")
      list(APPEND packages ${w})
    endif()
  endforeach()
endforeach()
list(LENGTH packages n)
if(n LESS 10)
  message(FATAL_ERROR "Containerfile: only ${n} packages found: ${packages}")
endif()
foreach(p ${packages})
  execute_process(COMMAND apt-cache show ${p} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Containerfile: Debian has no package ${p}")
  endif()
endforeach()
if(NOT EXISTS ${SOURCE_DIR}/scripts/package.sh)
  message(FATAL_ERROR "Containerfile builds with scripts/package.sh, which is missing")
endif()
