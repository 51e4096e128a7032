#!/usr/bin/env bash
# One month's invoices as a Slurm job array of 8 tasks: each task's SLURM_ARRAY_TASK_ID (1..8,
# less SLURM_ARRAY_TASK_MIN) picks its shard, so the 8 tasks write each document exactly once.
# Submit from a folder that every node sees:   sbatch deploy/slurm-array.sh
#SBATCH --job-name=invoices
#SBATCH --array=1-8
#SBATCH --cpus-per-task=2
#SBATCH --mem=512M
#SBATCH --output=logs/invoices-%A-%a.log
set -euo pipefail
export QT_QPA_PLATFORM=offscreen
mkdir -p out logs
exec bxr render reports/invoice.bxr --split-by Lines.order_id --shard 8 --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  -o 'out/invoice-{key}.pdf' --manifest "out/manifest-${SLURM_ARRAY_TASK_ID}.jsonl"
