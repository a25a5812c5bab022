// The suite's database, written once: every table, view and index of the
// company database and of the statistics database, in a small notation from
// which Esquema.cpp produces the DDL of SQLite, PostgreSQL and SQL Server.
//
// Notation, one item per line ("#" starts a comment line):
//   TABLE name                     a table; its columns follow, one per line:
//     column type [nn] [=default]  type: id (identity key), cN (key code of
//                                  width N: right-aligned, compared ignoring
//                                  blanks on either side), tN (text up to N),
//                                  tx (long text), i (integer), b (flag 0/1),
//                                  m (amount, 4 decimals), r (double),
//                                  f (date and time), bin (bytes)
//     PK col[,col]                 primary key (when there is no id column)
//     IX col[,col] [+ col[,col]]   index: its key, and after "+" columns it
//        [/ col[,col]]             carries without changing the order of
//                                  rows of equal key (needs an id column);
//                                  after "/" the same key in the order SQLite
//                                  keeps it
//   VIEW name = table              a view repeating every column of table
//   VIEW name                      a view whose SELECT follows, ended by END;
//     ...                          inside it {+} is text concatenation, {TX}
//   END                            and {CD} give an expression the text or the
//                                  code comparison, [x y] is a quoted name,
//                                  {K x} the text x as a code (so that an index
//                                  on a code column serves a comparison with it),
//                                  {JN x} text written for the engines that
//                                  join grouped sets well (PostgreSQL, SQL
//                                  Server) and {SL x} text written for SQLite,
//                                  whose per-row lookups through an index
//                                  cost less than joining a grouped set
//   STATS                          what follows belongs to KV_ESTADISTICAS
//
// Codes in literals are written fitted ('  OT'), the form the columns hold.
#include "db/Modelo.h"

namespace lumbra::db::detalle {

// Returns a pointer to one raw string literal, which has static storage, so the text stays valid
// for the whole program and the caller must not free it. The literal starts with a newline, so its
// first line is empty. The part after STATS repeats TA_CONFIGURACION with the same columns and key
// as the company copy, so both databases get one configuration table of the same shape; a column
// added to one copy is not added to the other. The work-order views read only the complement-0 row
// of MV_CPTE, so VT_KV_OT gives one row per work order.
const char* TextoDefinicion() {
    // Other code reads names from this text. The cross-tab statements use MV_STATUS's tc,
    // idcomprobante and idestado. The SQL Server procedure reads TA_STATUS.CODIGOESTADO, joins
    // VT_KV_OT by TC and IDCOMPROBANTE, and joins VT_KV_OTESTADOS by IdComprobante, so a rename
    // here must be made there too. The MV_STATUS index keys tc then idcomprobante, the order the
    // PostgreSQL subquery sorts by. For SQLite it keys idcomprobante then tc, the order that
    // engine's grouping names. Where a view has {JN} and {SL} parts, both give the same columns
    // under the same names in the same places.
    return R"DEF(
# ---------------------------------------------------------------- configuration and logs
TABLE TA_CONFIGURACION
  CLAVE t50 nn
  VALOR tx
  ValorAux tx
  Grupo t50
  PoliticaNegocio b =0
  PK CLAVE

TABLE TA_CONFIG_FORM
  ID id
  formulario t255
  Campo t100
  Valor tx

TABLE TA_CONFIG_IMP_CPTE
  ID id
  TC c4
  LETRA c4
  USUARIO t255
  impresora t255
  CantCopias i
  CantLineas t20
  DestinoDefault t100

TABLE TA_REPORTES
  NOMBRE t255 nn
  Archivo t255
  Archivo2 t255
  Archivo3 t255
  Archivo4 t255
  PK NOMBRE

TABLE TA_USUARIOS
  Nombre t50 nn
  UNegocio c4
  verproforma b
  GRUPO t50
  sucot c4
  letot c4
  eMail_Server t50
  email_usuario t100
  email_Password t100
  Email_Nombre t100
  email_ServerOtro t100
  PK Nombre

TABLE TA_TAREAS
  ID id
  USUARIO t50
  TAREA t50

TABLE TA_MENU
  Clave t50 nn
  Proceso t255
  Nombre t100
  PK Clave

TABLE Control_Acceso
  ID id
  Maquina t100
  Usuario t100
  Formulario t100
  Tarea t100
  Ingreso t20
  NombreUsuario t100
  EGRESO t20

TABLE AUX_ERR
  ID id
  Proceso t100
  fecha t20
  Error i
  Descripcion t250
  sql tx
  PC t100
  Usuario t100

# the mail log: written under a view's name, so a table; a message's
# recipients (all the contacts of an account) and its subject (a template's
# with the voucher after it) may be longer than 255
TABLE V_MA_EMAILMOV
  ID id
  De t255
  Para tx
  Asunto tx
  Mensaje tx
  adjunto tx
  CodigoActivador t100
  FechaHora f
  Usuario t100
  TC c4
  IdComprobante c13
  Status tx
  Cuenta t20
  CuentaEmail t255
  Tipo t4
  uidl t255
  contestadopor t100

# ---------------------------------------------------------------- master tables
TABLE MA_CUENTAS
  Codigo t20 nn
  CodigoOpcional t20
  Descripcion t100
  TITULO b =0
  MedioDePago c4
  TipoVista c4
  CC_DIST c4
  USACCOSTOS b =0
  PK Codigo

TABLE MA_CUENTASADIC
  CODIGO t20 nn
  contacto t100
  mail t255
  PK CODIGO

TABLE MA_CUENTASSUC
  ID id
  SUCURSAL t10
  CODIGO t20
  NOMBRE t100
  DOMICILIO t100
  DADA_DE_BAJA b =0

TABLE MA_CUENTAS_USUARIOS
  ID id
  CUENTA t20
  GRUPOUSER t50

TABLE MA_CUENTASCCOSTO
  ID id
  CODIGO t20
  CCOSTO c4
  PORCENTAJE m
  VARIABLEPORUD b
  Pideconfirmacion b

TABLE MA_CUENTASCCOSTO_UNEG
  ID id
  CODIGO t20
  UNEGOCIO c4
  CCOSTO c4
  PORCENTAJE m

TABLE MA_CUENTAS_CCDIST
  ID id
  CODIGO c4
  NOMBRE t100
  CONCEPTO t100
  CCosto c4
  Porcentaje m
  PIDECONFIRMACION b

TABLE MA_SUBDIARIOSCOMPROBANTES
  ID id
  TC c4
  Subdiario c4

TABLE MA_SUBDIARIOS
  CODIGO c4 nn
  DESCRIPCION t100
  PK CODIGO

TABLE MA_CONTACTOS
  idContacto id
  Nombre_y_Apellido t100
  Domicilio t100
  Localidad t100
  Telefono t50
  CuentaRel t20
  email t255
  MAILPGCB b
  MAILOT b
  MAILOC b

TABLE MA_DESTINATARIOS
  ID id
  Nombre t100
  Domicilio t100
  Cliente t4
  Codigo t16
  Sucursal t6

TABLE MA_ARTICULOS
  IDARTICULO t20 nn
  DESCRIPCION t100
  SUSPENDIDO b =0
  RutaImagen t255
  PRECIO m
  COSTO m
  ALICIVA m
  IDUNIDAD c4
  CodigoArtProveedor t30
  idrubro c4
  Pesable b
  talledefault t4
  PK IDARTICULO
VIEW V_MA_ARTICULOS = MA_ARTICULOS

TABLE STK_MA_ARTICULOS
  ID id
  IDARTICULO t20
  DESCRIPCION t100
  Deposito c4
  Stock m
  PuntoPedido m
  RutaImagen t255
  PRECIO m
  IX IDARTICULO

TABLE MA_PRECIOS
  ID id
  idlista c4
  IdArticulo t20
  PRECIO m
  IX IdArticulo
VIEW V_MA_Precios = MA_PRECIOS

TABLE MA_MANTENIMIENTOS
  CODIGO t20 nn
  DESCRIPCION t100
  Modelo t100
  Serie t50
  Cuenta t20
  PK CODIGO
VIEW V_MA_MANTENIMIENTOS = MA_MANTENIMIENTOS

TABLE MA_EMAIL
  EVENTO t50 nn
  codigoactivador t100
  baja b =0
  SinConfirmacion b
  De t255
  Para t255
  Asunto t255
  Mensaje tx
  PK EVENTO
VIEW V_MA_EMAIL = MA_EMAIL

TABLE MA_CLIENTES
  CODIGO t20 nn
  RAZON_SOCIAL t100
  CONTACTO t100
  NUMERO_DOCUMENTO t20
  Dada_De_Baja b =0
  DOMICILIO t100
  LOCALIDAD t100
  CODIGOPOSTAL t10
  TELEFONO t50
  email t255
  Codigo_sucursal t10
  IDVENDEDOR c4
  CONDIVA c4
  PK CODIGO
VIEW VT_CLIENTES = MA_CLIENTES

TABLE MA_PROVEEDORES
  CODIGO t20 nn
  RAZON_SOCIAL t100
  CONTACTO t100
  NUMERO_DOCUMENTO t20
  Dada_De_Baja b =0
  DOMICILIO t100
  LOCALIDAD t100
  CODIGOPOSTAL t10
  TELEFONO t50
  email t255
  PK CODIGO
VIEW VT_PROVEEDORES = MA_PROVEEDORES

VIEW vt_e_mail
  SELECT email, RAZON_SOCIAL AS razonsocial, CODIGO AS cuenta FROM MA_CLIENTES WHERE email IS NOT NULL
  UNION ALL
  SELECT email, RAZON_SOCIAL, CODIGO FROM MA_PROVEEDORES WHERE email IS NOT NULL
END

TABLE MAPINFO_CALLES
  ID id
  STREET t100
VIEW VT_MAPINFO_CALLES = MAPINFO_CALLES

TABLE MAPINFO_LOCALIDADES
  ID id
  LOCALIDAD t100
  PARTIDO t100
  Cod_postal t10

TABLE stk_despachos
  ID id
  NroLote t50
  ControladoPor t20
  Descripcion t100

TABLE MA_MODELOS
  NOMBRE t100 nn
  PK NOMBRE

TABLE MA_CHOFERES
  CODIGO t20 nn
  APELLIDO t100
  NOMBRES t100
  PK CODIGO

TABLE MA_VEHICULOS
  PATENTE t20 nn
  TIPO_VEHICULO t50
  MARCA t50
  MODELO t50
  TIPO t50
  PK PATENTE

# ---------------------------------------------------------------- accounting
TABLE MV_ASIENTOS
  ID id
  TC c4
  SUCURSAL c4
  NUMERO c8
  LETRA c4
  SECUENCIA i
  CUENTA t20
  [DEBE-HABER] t1
  IMPORTE m
  CabImporte m
  FECHA f
  FechaSubDiario f
  MES_OPERATIVO i
  [NUMERO ASIENTO] i
  PERIODO i
  TIPO_REG c4
  Detalle t100
  UNegocio c4
  Moneda c4
  Cotizacion m
  IdCajas c4
  NroCAI t20
  Tc_Origen c4
  Cpte_Origen c13
  USUARIO_LOGEADO t50
  Fechahora_Grabacion f
  CabCuenta t20
  CabNombre t100
  Estado i
  LIVA_ALICIVA m
  IdMotivo c4
  conciliado i =0
  NROCOMPROBANTEBANCARIO t30
  IdBanco c4
  TJ_Cuotas i
  VENCIMIENTO f
  ChPropio b
  tj_observaciones t100
  TJ_NroCupon t30
  TJ_NroSocio t30
  IX TC,SUCURSAL,NUMERO,LETRA
  IX PERIODO,MES_OPERATIVO,[NUMERO ASIENTO]

TABLE MV_ASIENTOSCCOSTO
  ID id
  PERIODO i
  [NUMERO ASIENTO] i
  [DEBE-HABER] t1
  Tipo_Reg c4
  Moneda c4
  Fecha f
  MES_OPERATIVO i
  CUENTA t20
  SECUENCIA i
  CCosto c4
  Porcentaje m
  Importe m
  IX PERIODO,MES_OPERATIVO,[NUMERO ASIENTO]

TABLE MV_EJERCICIOS
  Periodo i nn
  [FECHA DESDE] f
  [FECHA HASTA] f
  DESCRIPCION t100
  PK Periodo

# ---------------------------------------------------------------- sales vouchers
# One row per voucher complement. Work orders (OT) carry their technician,
# reason, classification, equipment, budgets and invoice; budgets (PR) their
# approval; every voucher its origin.
TABLE MV_CPTE
  ID id
  TC c4 nn
  IDCOMPROBANTE c13 nn
  IDCOMPLEMENTO i =0
  SUCURSAL c4
  NUMERO c8
  LETRA c4
  NOMBRE t100
  DOMICILIO t100
  LOCALIDAD t100
  CUENTA t20
  CODIGOPOSTAL t10
  FECHA f
  OBSERVACIONES tx
  COMENTARIOS tx
  TELEFONO t50
  MATRICULA t20
  MODELO t100
  SERIE t50
  FECHAESTINICIO f
  FECHAESTFIN f
  UNEGOCIO c4
  IDVENDEDOR c4
  IDCOND_CPRA_VTA c4
  ANULADA b =0
  IMPORTE m
  COTIZACION m
  IMPORTE_S_IVA m
  PORCDESCUENTO1 m
  IMPDESCUENTO1 m
  PORCDESCUENTO2 m
  IMPDESCUENTO2 m
  PORCDESCUENTO3 m
  IMPDESCUENTO3 m
  PORCDESCUENTO4 m
  IMPDESCUENTO4 m
  IMPORTEIMPUESTOSINTERNOS m
  ALICIVA m
  ALICIVA2 m
  ALICIVA3 m
  ALICIVA4 m
  IMPORTEIVA m
  IMPORTEIVA2 m
  IMPIVA3 m
  IMPIVA4 m
  ALICIVAREC m
  IMPORTEIVAREC m
  MONEDA c4
  RETIVA_IMPORTE m
  RETGAN_IMPORTE m
  RETIBR_IMPORTE m
  retsuss_importe m
  TCORIGEN c4
  COMPROBANTEORIGEN c13
  NROORDENDETRABAJO c13
  PRCOSTO c13
  PRVENTA c13
  NROFACTURA c13
  USUARIO t50
  FECHAENTREGA f
  FECHARECEPCION f
  CodCpteAfip i
  documentotipo t10
  documentonumero t20
  CondicionIva t10
  transporte i
  IDTECNICO c4
  IDMOTIVOCPRAVTA c4
  IDCLASIFICACION c4
  OBJETIVO b
  CODIGOMANT t20
  FINALIZADO b =0
  FECHAFINALIZACION f
  APROBADO b
  FECHAAPROBACION f
  # the searches' joins to invoices and budgets read these indexes alone, and
  # so does the cross-tab's sweep over the work orders (no row of the table:
  # work orders lie among every other voucher, so their rows fill most pages);
  # the work-order grid's read of the delivery notes issued from work orders,
  # with the invoices made from them, reads the second alone
  IX TC,IDCOMPROBANTE + IDCOMPLEMENTO,FECHA,IMPORTE_S_IVA,FECHAAPROBACION,APROBADO,FECHAESTINICIO,CUENTA,NROFACTURA,IDTECNICO
  IX TCORIGEN,COMPROBANTEORIGEN + TC,IDCOMPLEMENTO,ANULADA,FECHA,IDCOMPROBANTE
  IX CUENTA
VIEW V_MV_CPTE = MV_CPTE

TABLE MV_CPTEINSUMOS
  ID id
  TC c4
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i =0
  IDARTICULO t20
  DESCRIPCION t100
  ALICIVA m
  IMPORTE_S_IVA m
  IDUNIDAD c4
  CANTIDAD m
  IMPORTE m
  TOTAL m
  IMPORTEDTO m
  Nro_Lote tx
  Nro_Serie tx
  PorcDto m
  Impuestos m
  ControladoPor t20
  CantidadUd m
  IdUnidadBase c4
  Equiv_UDBase m
  CANTIDAD_ORIGEN m
  Ud_Pr c4
  Importe_Ud m
  Cantidadpreparada m
  CANTIDADAFACTURAR m
  IDDEPOSITO c4
  IX TC,IDCOMPROBANTE + TOTAL / IDCOMPROBANTE,TC
VIEW V_MV_CPTEINSUMOS = MV_CPTEINSUMOS

TABLE MV_CPTETAREAS
  ID id
  TC c4
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i =0
  IDTAREA c4
  DESCRIPCION t100
  descripcionadicional tx
  HORAS m
  VALORHORA m
  valorHora_S_Iva m
  TOTAL m
  IX TC,IDCOMPROBANTE + TOTAL / IDCOMPROBANTE,TC
VIEW V_MV_CPTETareas = MV_CPTETAREAS

TABLE MV_CPTE_OBSERV
  ID id
  TC c4
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i =0
  TIPO_OBS t4
  OBSERVACION tx
  IMPORTE m
  Importe_S_IVA m
  fechavj f
  NroViaje t20
  IX TC,IDCOMPROBANTE + TIPO_OBS,IMPORTE / IDCOMPROBANTE,TC
VIEW V_MV_CPTE_Observ = MV_CPTE_OBSERV

VIEW V_MV_CPTE_detalle
  SELECT TC AS tc, IDCOMPROBANTE AS idcomprobante, 'I' {TX} AS Tipo, IDARTICULO AS Codigo,
         DESCRIPCION AS Descripcion, IDUNIDAD AS IdUnidad, CANTIDAD AS Cantidad, IMPORTE AS Importe, TOTAL AS Total
    FROM MV_CPTEINSUMOS
  UNION ALL
  SELECT TC, IDCOMPROBANTE, 'T' {TX}, IDTAREA {TX}, DESCRIPCION, NULL, HORAS, VALORHORA, TOTAL FROM MV_CPTETAREAS
  UNION ALL
  SELECT TC, IDCOMPROBANTE, 'O' {TX}, TIPO_OBS, OBSERVACION, NULL, NULL, IMPORTE, IMPORTE FROM MV_CPTE_OBSERV
END

TABLE MV_CPTEACCIONES
  ID id
  TC c4
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i =0
  Tipo_Reg c4
  Mes_Operativo i
  NumeroAsiento i
  TIPO_ACCION t1
  FECHAHORA f
  USUARIO t50
  PC t50
  SYSTEMUSER t100
  IX TC,IDCOMPROBANTE
VIEW V_MV_CPTEACCIONES = MV_CPTEACCIONES

TABLE MV_CPTE_ELECTRONICOS
  ID id
  TC c4
  IDCOMPROBANTE c13
  CAE t20
  fecha_CPTE f
  IX TC,IDCOMPROBANTE
VIEW V_MV_CPTE_ELECTRONICOS = MV_CPTE_ELECTRONICOS

# ---------------------------------------------------------------- purchase vouchers
TABLE MV_CPTECPRA
  ID id
  TC c4 nn
  IDCOMPROBANTE c13 nn
  SUCURSAL c4
  NUMERO c8
  LETRA c4
  NOMBRE t100
  DOMICILIO t100
  LOCALIDAD t100
  CUENTA t20
  CODIGOPOSTAL t10
  FECHA f
  COMENTARIOS tx
  OBSERVACIONES tx
  TELEFONO t50
  UNEGOCIO c4
  ANULADA b =0
  IMPORTE m
  COTIZACION m
  IMPORTE_S_IVA m
  PORCDESCUENTO1 m
  IMPDESCUENTO1 m
  PORCDESCUENTO2 m
  IMPDESCUENTO2 m
  PORCDESCUENTO3 m
  IMPDESCUENTO3 m
  PORCDESCUENTO4 m
  IMPDESCUENTO4 m
  IMPORTEIMPUESTOSINTERNOS m
  ALICIVA m
  ALICIVA2 m
  IMPORTEIVA m
  IMPORTEIVA2 m
  ALICIVAREC m
  IMPORTEIVAREC m
  USUARIO t50
  MONEDA c4
  FECHAENTREGA f
  FECHARECEPCION f
  IDMOTIVOCPRA c4
  TCORIGEN c4
  COMPROBANTEORIGEN c13
  IX TC,IDCOMPROBANTE
  IX CUENTA
VIEW C_MV_CPTE = MV_CPTECPRA

TABLE MV_CPTECPRAINSUMOS
  ID id
  TC c4
  IDCOMPROBANTE c13
  CUENTA t20
  IDARTICULO t20
  DESCRIPCION t100
  IDUNIDAD c4
  CANTIDAD m
  IMPORTE m
  TOTAL m
  ALICIVA m
  IX TC,IDCOMPROBANTE
VIEW C_mv_CPTEInsumos = MV_CPTECPRAINSUMOS

TABLE MV_CPTECPRATAREAS
  ID id
  TC c4
  IDCOMPROBANTE c13
  CUENTA t20
  IDTAREA c4
  DESCRIPCION t100
  HORAS m
  VALORHORA m
  TOTAL m
  IX TC,IDCOMPROBANTE
VIEW C_mv_CPTETareas = MV_CPTECPRATAREAS

TABLE MV_CPTECPRA_OBSERV
  ID id
  TC c4
  IDCOMPROBANTE c13
  CUENTA t20
  TIPO_OBS t4
  OBSERVACION tx
  IMPORTE m
  IX TC,IDCOMPROBANTE
VIEW C_mv_CPTE_Observ = MV_CPTECPRA_OBSERV

VIEW C_MV_CPTE_detalle
  SELECT TC AS tc, IDCOMPROBANTE AS idcomprobante, 'I' {TX} AS Tipo, IDARTICULO AS Codigo,
         DESCRIPCION AS Descripcion, IDUNIDAD AS IdUnidad, CANTIDAD AS Cantidad, IMPORTE AS Importe, TOTAL AS Total
    FROM MV_CPTECPRAINSUMOS
  UNION ALL
  SELECT TC, IDCOMPROBANTE, 'T' {TX}, IDTAREA {TX}, DESCRIPCION, NULL, HORAS, VALORHORA, TOTAL FROM MV_CPTECPRATAREAS
  UNION ALL
  SELECT TC, IDCOMPROBANTE, 'O' {TX}, TIPO_OBS, OBSERVACION, NULL, NULL, IMPORTE, IMPORTE FROM MV_CPTECPRA_OBSERV
END

# ---------------------------------------------------------------- applications, stock, states, diaries
TABLE MV_APLICACION
  ID id
  CUENTA t20
  TC c4
  SUCURSAL c4
  NUMERO c8
  LETRA c4
  IDCOMPROBANTE c13
  TCO_ORIGEN c4
  SUCURSAL_ORIGEN c4
  NUMERO_ORIGEN c8
  LETRA_ORIGEN c4
  IDCOMPROBANTE_ORIGEN c13
  IMPORTE m
  TC_PRINT c4
  IDCOMPROBANTE_PRINT c13
  IX TC,SUCURSAL,NUMERO,LETRA
  IX TCO_ORIGEN,IDCOMPROBANTE_ORIGEN
  IX TC,IDCOMPROBANTE

# Stock voucher lines. IDCOMPROBANTE_ORIGEN holds the origin's 13-character
# voucher id, as every other voucher id.
TABLE MV_STOCK
  ID id
  TC c4
  IDCOMPROBANTE c13
  FECHA f
  CUENTAPROVEEDOR t20
  IDCOMPLEMENTO i =0
  CONTROLADOPOR t20
  UNEGOCIO c4
  IDDEPOSITO c4
  IDARTICULO t20
  DESCRIPCION t100
  IDUNIDAD c4
  CANTIDAD m
  COSTO m
  PRECIOVENTA m
  ANULADO b =0
  TC_ORIGEN c4
  IDCOMPROBANTE_ORIGEN c13
  SECUENCIA i
  IX TC,IDCOMPROBANTE
  IX TC_ORIGEN,IDCOMPROBANTE_ORIGEN + ANULADO,CANTIDAD,COSTO / IDCOMPROBANTE_ORIGEN,TC_ORIGEN
VIEW V_MV_STOCK = MV_STOCK

# deleted from under a view's name, so a table
TABLE V_MV_CTROL_CPTE
  ID id
  TC c4
  SUCURSAL c4
  NUMERO c8
  LETRA c4
  FECHA f
  USUARIO t50

TABLE MV_STATUS
  ID id
  tc c4
  idcomprobante c13
  idestado c4
  FechaHora f
  Usuario t50
  IX tc,idcomprobante + idestado,FechaHora / idcomprobante,tc
VIEW V_MV_STATUS = MV_STATUS

TABLE MV_DIARIOS
  ID id
  TC c4
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i =0
  FechaInicio f
  IdTarea c4
  Descripcion t100
  Observaciones tx
  Minutos i
  idtecnico c4
  IX TC,IDCOMPROBANTE + FechaInicio
VIEW V_MV_DIARIOS = MV_DIARIOS

TABLE MV_VIAJES
  ID id
  TC c4
  IDCOMPROBANTE c13

TABLE mv_agendanovedades
  ID id
  FechaHora f
  Para t100
  Cuenta t20
  IdTarea c4
  Detalle tx
  Usuario t50
  Numero t20
  CODIGOESTADO c4

TABLE SOLICITUDPNL
  NroSolicitud c13 nn
  FechaCarga f
  FechaComprometido f
  Usuario t50
  Comentario tx
  FechaOrdenCpra f
  ProveedorSug t20
  UNegocio c4
  Transmision t20
  Finalizada b
  Modo t20
  PK NroSolicitud

TABLE SOLICITUDPNLDET
  ID id
  NroSolicitud c13
  IDARTICULO t20
  DESCRIPCION t100
  UNIMED c4
  CANTIDAD m
  PRECIO m
  IX NroSolicitud

TABLE MV_CIERRECAJA
  IDCIERRE i nn
  FECHA f
  IdCajas c4
  IMPORTE m
  PK IDCIERRE
VIEW V_MV_CIERRECAJA = MV_CIERRECAJA

TABLE MV_TROPA
  ID id
  DTE t20
  FechaDte f
  IdTropa t20
  Patente t20
  Chofer t100
  NroGuia t20
  CuitVendedor t20
VIEW V_MV_TROPA = MV_TROPA

TABLE MV_TROPA_STOCK
  id id
  idTropa t20
  categoria t20
  secuencia i
  lado t10
  kg m
  comprador t100
  fecha f
  idPlanilla t20
VIEW V_MV_TROPA_STOCK = MV_TROPA_STOCK

TABLE MV_COTIZAR
  ID id
  COT_OBSERVACIONES tx
  IDARTICULO t20
VIEW V_MV_COTIZAR = MV_COTIZAR

# ---------------------------------------------------------------- derived movement views
# A delivery note (tc, idcomprobante) and the invoice that billed it.
VIEW V_REMITOSFACTURADOS
  SELECT f.TCORIGEN AS tc, f.COMPROBANTEORIGEN AS idcomprobante, f.TC AS TC_ORIGEN, f.IDCOMPROBANTE AS COMPROBANTE_ORIGEN
    FROM MV_CPTE f
   WHERE f.TC = '  FC' AND f.TCORIGEN = '  RM'
END

# Articles delivered to customers (negative, stock going out) and bought.
VIEW VT_RankingConsumo_Cliente
  SELECT i.IDARTICULO AS IdArticulo, 0 - i.CANTIDAD AS Consumo, c.CUENTA AS Cuenta, c.FECHA AS FECHA
    FROM MV_CPTEINSUMOS i
    INNER JOIN MV_CPTE c ON c.TC = i.TC AND c.IDCOMPROBANTE = i.IDCOMPROBANTE AND c.IDCOMPLEMENTO = i.IDCOMPLEMENTO
   WHERE c.TC = '  FC' AND c.ANULADA = 0
END

VIEW VT_RankingConsumoCPRA
  SELECT i.IDARTICULO AS IdArticulo, i.CANTIDAD AS Consumo, c.CUENTA AS Cuenta, c.FECHA AS FECHA
    FROM MV_CPTECPRAINSUMOS i
    INNER JOIN MV_CPTECPRA c ON c.TC = i.TC AND c.IDCOMPROBANTE = i.IDCOMPROBANTE
   WHERE c.TC = '  FC' AND c.ANULADA = 0
END

VIEW VT_V_MV_Insumos_NPPendiente
  SELECT TC, IDCOMPROBANTE, IDARTICULO
    FROM MV_CPTEINSUMOS
   WHERE TC = '  NP' AND COALESCE(CANTIDADAFACTURAR, 0) > 0
END

# Cheques: entry lines on accounts whose payment means is CH; received on the
# debit side, given on the credit side. The letter is given bare so that
# SUCURSAL + NUMERO + LETRA makes the 13-character voucher id.
VIEW V_CHEQUESRECIBIDOS
  SELECT a.FECHA, a.IdBanco AS IDBANCO, a.NROCOMPROBANTEBANCARIO, a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO,
         LTRIM(a.LETRA) {CD} AS LETRA, a.Detalle AS DETALLE, a.VENCIMIENTO, a.CabCuenta AS CuentaOrigen,
         a.UNegocio AS unegocio, 0 AS clearing
    FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS c ON c.Codigo = a.CUENTA
   WHERE c.MedioDePago = '  CH' AND a.[DEBE-HABER] = 'D'
END

VIEW V_ChequesEntregados
  SELECT a.FECHA, a.IdBanco AS IDBANCO, a.NROCOMPROBANTEBANCARIO, a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO,
         LTRIM(a.LETRA) {CD} AS LETRA, a.Detalle AS DETALLE, a.VENCIMIENTO, a.CabCuenta AS CuentaOrigen,
         a.UNegocio AS unegocio, 0 AS clearing
    FROM MV_ASIENTOS a INNER JOIN MA_CUENTAS c ON c.Codigo = a.CUENTA
   WHERE c.MedioDePago = '  CH' AND a.[DEBE-HABER] = 'H'
END

# Customer ledger: debits (invoices, debit notes) positive, credits (credit
# notes, receipts) negative.
VIEW VE_CTACTE
  SELECT c.FECHA, c.TC, c.IDCOMPROBANTE AS COMPROBANTE,
         CASE WHEN c.TC IN ('  NC', '  CB') THEN 0 - c.IMPORTE ELSE c.IMPORTE END AS IMPORTE,
         c.NOMBRE AS DETALLE, c.FECHAESTFIN AS VENCIMIENTO, c.IDVENDEDOR, c.CUENTA
    FROM MV_CPTE c
   WHERE c.TC IN ('  FC', '  FP', '  ND', '  NC', '  CB') AND c.ANULADA = 0
END

# What is left of each ledger voucher after its applications.
VIEW VE_CPTES_SALDOS_TODOS
  SELECT c.FECHA, c.TC, c.IDCOMPROBANTE AS COMPROBANTE,
         CASE WHEN c.TC IN ('  NC', '  CB')
              THEN ROUND(0 - (c.IMPORTE - COALESCE((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                                                    WHERE a.TC = c.TC AND a.IDCOMPROBANTE = c.IDCOMPROBANTE), 0)), 4)
              ELSE ROUND(c.IMPORTE - COALESCE((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                                               WHERE a.TCO_ORIGEN = c.TC AND a.IDCOMPROBANTE_ORIGEN = c.IDCOMPROBANTE), 0), 4)
         END AS SALDO,
         c.NOMBRE AS DETALLE, c.FECHAESTFIN AS VENCIMIENTO, c.IDVENDEDOR, c.CUENTA
    FROM MV_CPTE c
   WHERE c.TC IN ('  FC', '  FP', '  ND', '  NC', '  CB') AND c.ANULADA = 0
END

VIEW VE_SALDOAPLICACION
  SELECT c.TC AS TCO_ORIGEN, c.SUCURSAL AS SUCURSAL_ORIGEN, c.NUMERO AS NUMERO_ORIGEN, c.LETRA AS LETRA_ORIGEN,
         c.CUENTA,
         ROUND(c.IMPORTE - COALESCE((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                                     WHERE a.TCO_ORIGEN = c.TC AND a.IDCOMPROBANTE_ORIGEN = c.IDCOMPROBANTE), 0), 4) AS SALDO
    FROM MV_CPTE c
   WHERE c.TC IN ('  FC', '  FP', '  ND') AND c.ANULADA = 0
END

# ---------------------------------------------------------------- code tables
TABLE TA_COMPROBANTES
  CODIGO c4 nn
  DESCRIPCION t100
  PK CODIGO
VIEW VT_TA_Cpte = TA_COMPROBANTES

# numbering books: one row per voucher type and book
TABLE TA_CPTE
  ID id
  CODIGO c4
  DESCRIPCION t100
  SISTEMA t20
  Talonario i
  Letras t10
  UNEGOCIO c4
  EXTERNO b
  Modificanumeracion b
  A_SUC_DEFAULT i
  A_ULTIMO_NRO i
  A_NRO_DESDE i
  A_NRO_HASTA i
  VenceA f
  B_SUC_DEFAULT i
  B_ULTIMO_NRO i
  B_NRO_DESDE i
  B_NRO_HASTA i
  VenceB f
  C_SUC_DEFAULT i
  C_ULTIMO_NRO i
  C_NRO_DESDE i
  C_NRO_HASTA i
  VenceC f
  E_SUC_DEFAULT i
  E_ULTIMO_NRO i
  E_NRO_DESDE i
  E_NRO_HASTA i
  VenceE f
  R_SUC_DEFAULT i
  R_ULTIMO_NRO i
  R_NRO_DESDE i
  R_NRO_HASTA i
  VenceR f
  X_SUC_DEFAULT i
  X_ULTIMO_NRO i
  X_NRO_DESDE i
  X_NRO_HASTA i
  VenceX f
  M_SUC_DEFAULT i
  M_ULTIMO_NRO i
  M_NRO_DESDE i
  M_NRO_HASTA i
  VenceM f
  IX CODIGO
VIEW V_TA_CPTE = TA_CPTE

TABLE TA_MONEDAS
  Codigo c4 nn
  Descripcion t50
  PK Codigo

TABLE TA_COTIZACION
  ID id
  FECHA_HORA f
  MONEDA1 m
  MONEDA2 m
  MONEDA3 m
  MONEDA4 m

TABLE TA_CUENTASIVA
  ID id
  CFI_IVARI t20
  CFI_IVARI1 t20
  CFI_IVARI2 t20
  CFI_IVARI3 t20
  C_CFI_PERCIVA t20
  C_CFI_PERCIB t20
  C_CFI_PERCGAN t20
  C_CFI_IMPINT t20
  C_CFI_DESCUENTO t20
  CB_RETIVA t20
  CB_RETGAN t20
  CB_RETIB t20
  CB_DESCUENTO t20
  PG_RETIVA t20
  PG_RETGAN t20
  PG_RETIB t20
  PG_DESCUENTO t20
  CFI_RETPERC t20
  CFI_RETIGAN t20
  CFI_RETIBTOS t20

TABLE TA_INPUT_COMPRAS
  ID id
  IDMOTIVOCPRA c4
  CONDIVA c4
  CFI_IVARI t20
  CFI_IVARNI t20
  C_CFI_PERCIVA t20
  C_CFI_PERCIB t20
  C_CFI_PERCGAN t20
  C_CFI_IMPINT t20
  C_CFI_IMPITC t20
  C_CFI_DESCUENTO t20
VIEW V_TA_INPUT_COMPRAS = TA_INPUT_COMPRAS

TABLE TA_CCOSTO
  CODIGO c4 nn
  DESCRIPCION t100
  Titulo b =0
  PK CODIGO

TABLE TA_CONDIVA
  Codigo c4 nn
  DESCRIPCION t100
  PK Codigo

TABLE TA_CLASIFICACIONES
  Codigo c4 nn
  Descripcion t100
  Color t20
  PK Codigo

TABLE TA_STATUS
  CODIGOESTADO c4 nn
  DESCRIPCION t100
  Color i
  PK CODIGOESTADO
VIEW V_TA_STATUS = TA_STATUS

TABLE TA_TECNICOS
  IDTECNICO c4 nn
  NOMBRE t100
  PK IDTECNICO
VIEW V_TA_TECNICOS = TA_TECNICOS

TABLE TA_MOTIVOVTA
  IDMOTIVOVTA c4 nn
  DESCRIPCION t100
  PK IDMOTIVOVTA
VIEW V_TA_MOTIVOVTA = TA_MOTIVOVTA

TABLE TA_MOTIVOCPRA
  IDMOTIVOCPRA c4 nn
  Descripcion t100
  HABILITADOPARA t50
  PK IDMOTIVOCPRA
VIEW V_TA_MOTIVOCPRA = TA_MOTIVOCPRA

TABLE TA_UNIDADNEGOCIO
  CODIGO c4 nn
  DESCRIPCION t100
  razon_social t100
  CUIT t20
  PDV c4
  ruta_reporte t255
  usaefc b =0
  PK CODIGO
VIEW V_TA_UnidadNegocio = TA_UNIDADNEGOCIO

TABLE TA_VENDEDORES
  IDVENDEDOR c4 nn
  NOMBRE t100
  PK IDVENDEDOR
VIEW V_TA_VENDEDORES = TA_VENDEDORES

TABLE TA_CPRA_VTA
  IdCond_Cpra_Vta c4 nn
  Descripcion t100
  PK IdCond_Cpra_Vta
VIEW v_ta_cpra_vta = TA_CPRA_VTA

TABLE TA_BANCOS
  IDBANCO c4 nn
  DESCRIPCION t100
  PK IDBANCO
VIEW V_TA_BANCOS = TA_BANCOS

TABLE TA_DEPOSITO
  IDDEPOSITO c4 nn
  DESCRIPCION t100
  PK IDDEPOSITO
VIEW V_TA_DEPOSITO = TA_DEPOSITO

# the workshop's tasks (TA_TAREAS holds the users' menu tasks)
TABLE TA_TAREASTALLER
  IDTAREA c4 nn
  DESCRIPCION t100
  VALORHORA m
  PK IDTAREA
VIEW V_TA_TAREAS = TA_TAREASTALLER

# cash boxes: filled under the administration marker, so a table
TABLE V_TA_Cajas
  IdCajas c4 nn
  Descripcion t100
  PK IdCajas

TABLE TA_PERCEPCION
  IDPERCEPCION c4 nn
  DESCRIPCION t100
  PK IDPERCEPCION
VIEW V_TA_PERCEPCION = TA_PERCEPCION

TABLE TA_RETENCIONES
  IDRETENCION c4 nn
  DESCRIPCION t100
  PK IDRETENCION
VIEW V_TA_RETENCIONES = TA_RETENCIONES

TABLE TA_POLITICAPRECIOS
  codigo c4 nn
  Descripcion t100
  PK codigo
VIEW V_ta_PoliticaPrecios = TA_POLITICAPRECIOS

TABLE TA_CATEGORIAARTICULO
  idcategoria c4 nn
  DESCRIPCION t100
  PK idcategoria
VIEW V_TA_CATEGORIAARTICULO = TA_CATEGORIAARTICULO

TABLE TA_UNIDAD
  IDUNIDAD c4 nn
  DESCRIPCION t100
  PK IDUNIDAD
VIEW V_TA_Unidad = TA_UNIDAD

TABLE TA_TipoArticulo
  IDTIPO c4 nn
  DESCRIPCION t100
  PK IDTIPO
VIEW V_TA_TipoArticulo = TA_TipoArticulo

TABLE TA_Rubros
  IDRUBRO c4 nn
  DESCRIPCION t100
  PK IDRUBRO
VIEW V_TA_Rubros = TA_Rubros

TABLE TA_MotivoStock
  IDMOTIVOSTOCK c4 nn
  DESCRIPCION t100
  PK IDMOTIVOSTOCK
VIEW V_TA_MotivoStock = TA_MotivoStock

TABLE TA_Categoria
  IDCATEGORIA c4 nn
  DESCRIPCION t100
  PK IDCATEGORIA
VIEW V_TA_CATEGORIA = TA_Categoria

TABLE TA_DESTINO
  IDDESTINO c4 nn
  DESCRIPCION t100
  PK IDDESTINO
VIEW V_TA_DESTINO = TA_DESTINO

TABLE TA_ORIGEN
  IDORIGEN c4 nn
  DESCRIPCION t100
  PK IDORIGEN
VIEW V_TA_ORIGEN = TA_ORIGEN

# ---------------------------------------------------------------- print tables
TABLE AUX_MV_CPTE
  ID id
  TC c4
  USUARIO t255
  TIPO t4
  Seccion t255
  IDCOMPROBANTE c13
  IDCOMPLEMENTO i
  COLUMNA1 t255
  COLUMNA2 t255
  COLUMNA3 t255
  COLUMNA4 t255
  COLUMNA5 t255
  COLUMNA6 t255
  COLUMNA7 t255
  COLUMNA8 t255
  Encabezado tx
  PieDePagina tx
  COLUMNA9 t255
  COLUMNA10 t255
  COLUMNA11 t255
  COLUMNA12 t255
  COLUMNA13 t255
  COLUMNA14 t255
  COLUMNA15 t255
  COLUMNA16 t255
  COLUMNA17 t255
  CANTIDAD_ORIGEN m
  IMPORTEENLETRAS tx
  IDARTICULO t20
  IX USUARIO

# One QR row per voucher, whichever workstation printed it last: the key
# keeps a second one out, which every form joining it by type and number
# would print every line of the voucher twice with.
TABLE AUX_MV_CPTEQR
  Usuario t100
  TC c4 nn
  IdComprobante c13 nn
  muestra_logo t4
  QR_AFIP bin
  IMG_AFIP bin
  LOGO_EMPRESA bin
  PK TC,IdComprobante

# ---------------------------------------------------------------- work-order analysis
# One row per work order with what the cross-tab search shows of it: its
# customer, its invoice and the total of each kind of amount. The line
# indexes carry the summed columns, so no line row is read; they carry them
# after the key and the row's identity, so a voucher's lines keep their order.
# SQLite keys the line and state indexes by the voucher number first: it
# seeks them once per work order, and numbers tell vouchers apart at the
# first column, where the type is the same in nearly every row and each
# column compared is one more call of the code collation (a tenth fewer
# instructions in the cross-tab). PostgreSQL and SQL Server read them as
# grouped sets of one type, a range of the type first; each grouped set
# holds work orders' lines only, so it is grouped and joined by the number
# alone (under the code collation every comparison of the type costs as
# much as one of the number, and it is true in every row).
# SQLite rounds through ss_redondear, ROUND's result without its printf and
# parse per value (see the data layer).
VIEW VT_KV_OT
  SELECT o.TC, o.IDCOMPROBANTE, o.FECHA, o.FECHAESTINICIO, o.FECHAESTFIN AS Vencimiento,
         o.FECHAFINALIZACION, o.CUENTA, o.IDTECNICO, o.IDMOTIVOCPRAVTA, o.FINALIZADO AS Finalizado,
         cl.RAZON_SOCIAL, te.NOMBRE AS NOMBRETECNICO, o.NROFACTURA,
         fc.IMPORTE_S_IVA AS FACTURADO, fc.FECHA AS FECHAFACTURA,
  {JN    ROUND(COALESCE(i.SUMA, 0), 4) AS IMPORTEINSUMOS,
         ROUND(COALESCE(t.SUMA, 0), 4) AS IMPORTESERVICIOS,
         ROUND(COALESCE(b.SUMA, 0), 4) AS IMPORTEOTROSCONCEPTOS,
         ROUND(COALESCE(s.SUMA, 0), 4) AS INSUMOSPANOL}
  {SL    CAST(ss_redondear(COALESCE((SELECT SUM(i.TOTAL) FROM MV_CPTEINSUMOS i
                          WHERE i.TC = o.TC AND i.IDCOMPROBANTE = o.IDCOMPROBANTE), 0), 4) AS REAL) AS IMPORTEINSUMOS,
         CAST(ss_redondear(COALESCE((SELECT SUM(t.TOTAL) FROM MV_CPTETAREAS t
                          WHERE t.TC = o.TC AND t.IDCOMPROBANTE = o.IDCOMPROBANTE), 0), 4) AS REAL) AS IMPORTESERVICIOS,
         CAST(ss_redondear(COALESCE((SELECT SUM(b.IMPORTE) FROM MV_CPTE_OBSERV b
                          WHERE b.TC = o.TC AND b.IDCOMPROBANTE = o.IDCOMPROBANTE AND b.TIPO_OBS = 'OC'), 0), 4) AS REAL) AS IMPORTEOTROSCONCEPTOS,
         CAST(ss_redondear(COALESCE((SELECT SUM(s.CANTIDAD * s.COSTO) FROM MV_STOCK s
                          WHERE s.TC_ORIGEN = o.TC
                            AND s.IDCOMPROBANTE_ORIGEN = o.IDCOMPROBANTE
                            AND s.ANULADO = 0), 0), 4) AS REAL) AS INSUMOSPANOL}
    FROM MV_CPTE o
    LEFT JOIN MA_CLIENTES cl ON cl.CODIGO = o.CUENTA
    LEFT JOIN TA_TECNICOS te ON te.IDTECNICO = o.IDTECNICO
    LEFT JOIN MV_CPTE fc ON fc.TC = '  FC' AND fc.IDCOMPROBANTE = o.NROFACTURA AND fc.IDCOMPLEMENTO = 0
  {JN
    LEFT JOIN (SELECT IDCOMPROBANTE, SUM(TOTAL) AS SUMA FROM MV_CPTEINSUMOS
                WHERE TC = '  OT' GROUP BY IDCOMPROBANTE) i
           ON i.IDCOMPROBANTE = o.IDCOMPROBANTE
    LEFT JOIN (SELECT IDCOMPROBANTE, SUM(TOTAL) AS SUMA FROM MV_CPTETAREAS
                WHERE TC = '  OT' GROUP BY IDCOMPROBANTE) t
           ON t.IDCOMPROBANTE = o.IDCOMPROBANTE
    LEFT JOIN (SELECT IDCOMPROBANTE, SUM(IMPORTE) AS SUMA FROM MV_CPTE_OBSERV
                WHERE TC = '  OT' AND TIPO_OBS = 'OC' GROUP BY IDCOMPROBANTE) b
           ON b.IDCOMPROBANTE = o.IDCOMPROBANTE
    LEFT JOIN (SELECT IDCOMPROBANTE_ORIGEN, SUM(CANTIDAD * COSTO) AS SUMA FROM MV_STOCK
                WHERE TC_ORIGEN = '  OT' AND ANULADO = 0 GROUP BY IDCOMPROBANTE_ORIGEN) s
           ON s.IDCOMPROBANTE_ORIGEN = o.IDCOMPROBANTE}
   WHERE o.TC = '  OT' AND o.IDCOMPLEMENTO = 0
END

# The rows the search's condition is applied to: every work order with each
# state it went through (or one row without a state); the columns carry the
# names the search writes.
VIEW VT_KV_OTESTADOS
  SELECT o.TC, o.IDCOMPROBANTE AS IdComprobante, o.FECHA AS Fecha, o.FECHAESTFIN AS Vencimiento,
         o.FECHAESTINICIO, o.FECHAFINALIZACION AS fechafinalizacion, o.IDMOTIVOCPRAVTA,
         o.IDTECNICO AS idtecnico, o.CUENTA AS Cuenta, o.FINALIZADO AS Finalizado, s.idestado
    FROM MV_CPTE o
    LEFT JOIN MV_STATUS s ON s.tc = o.TC AND s.idcomprobante = o.IDCOMPROBANTE
   WHERE o.TC = '  OT' AND o.IDCOMPLEMENTO = 0
END

# Response times: each work order with its cost budget, its sales budget and
# the invoice made from the sales budget.
VIEW VT_TIEMPORESPUESTAZEL
  SELECT o.TC AS OT_TC, o.IDCOMPROBANTE AS OT_NRO, o.FECHA AS OT_Fecha,
         o.FECHAESTINICIO AS FechaInicioTarea,
         cl.RAZON_SOCIAL AS razon_social, cf.Descripcion AS descclasificacion,
         o.OBJETIVO AS Objetivo, o.CODIGOMANT AS codigomant,
  {JN   d.PRIMERA AS FechaEjecucionReal,}
  {SL   (SELECT MIN(d.FechaInicio) FROM MV_DIARIOS d
           WHERE d.TC = o.TC AND d.IDCOMPROBANTE = o.IDCOMPROBANTE) AS FechaEjecucionReal,}
         o.PRCOSTO AS PrCosto_Nro, pc.FECHA AS prcosto_fecha,
         o.PRVENTA AS PrVenta_Nro, pv.FECHA AS prventa_fecha,
         pv.FECHAAPROBACION AS prventa_fechaAprobacion,
         CASE WHEN pv.APROBADO = 1 THEN 'SI' ELSE 'NO' END {TX} AS prventa_aprobado,
         CASE WHEN fc.ANULADA = 1 THEN 'SI' ELSE 'NO' END {TX} AS FacturaAnulada,
         fc.FECHA AS factura_fecha,
         o.FECHAFINALIZACION AS fechafinalizacion, o.IDMOTIVOCPRAVTA, o.IDTECNICO AS idtecnico,
         o.CUENTA AS Cuenta, o.FINALIZADO AS Finalizada
    FROM MV_CPTE o
    LEFT JOIN MA_CLIENTES cl ON cl.CODIGO = o.CUENTA
    LEFT JOIN TA_CLASIFICACIONES cf ON cf.Codigo = o.IDCLASIFICACION
  {JN
    LEFT JOIN (SELECT IDCOMPROBANTE, MIN(FechaInicio) AS PRIMERA FROM MV_DIARIOS
                WHERE TC = '  OT' GROUP BY IDCOMPROBANTE) d
           ON d.IDCOMPROBANTE = o.IDCOMPROBANTE}
    LEFT JOIN MV_CPTE pc ON pc.TC = '  PR' AND pc.IDCOMPROBANTE = o.PRCOSTO AND pc.IDCOMPLEMENTO = 0
    LEFT JOIN MV_CPTE pv ON pv.TC = '  PR' AND pv.IDCOMPROBANTE = o.PRVENTA AND pv.IDCOMPLEMENTO = 0
    LEFT JOIN MV_CPTE fc ON fc.TC IN ('  FC', '  FP') AND fc.TCORIGEN = '  PR'
                        AND fc.COMPROBANTEORIGEN = o.PRVENTA AND fc.IDCOMPLEMENTO = 0
   WHERE o.TC = '  OT' AND o.IDCOMPLEMENTO = 0
END

# ---------------------------------------------------------------- statistics database
STATS
TABLE TA_CONFIGURACION
  CLAVE t50 nn
  VALOR tx
  ValorAux tx
  Grupo t50
  PoliticaNegocio b =0
  PK CLAVE
)DEF";
}

}  // namespace lumbra::db::detalle
