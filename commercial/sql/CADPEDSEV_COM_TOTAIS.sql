-- The service-order lines of the business product with their price and cost totals.
CREATE VIEW CADPEDSEV_COM_TOTAIS AS
SELECT s.*,
       os3_tot_insumo_item(s.auto) AS tot_insumo_item,
       os3_tot_servico_item(s.auto) AS tot_servico_item,
       os3_tot_servico_custo_item(s.auto) AS tot_servico_custo_item,
       os3_tot_pecas_item(s.auto) AS tot_pecas_item,
       os3_tot_pecas_custo_item(s.auto) AS tot_pecas_custo_item
  FROM cadpedsev s;
